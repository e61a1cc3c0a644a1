/*
 * Makes the small widgets and grids the list pages are built from, and deletes rows by id for
 * them. The selection buttons start hidden, so a page has to show them itself. The deletion is all
 * or nothing: it runs in one transaction that is committed only after the last id.
 */
#include "messages/ListPageParts.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QPixmap>

QtMaterialLabel* createIconLabel(const QString& picture, const QString& toolTip, QWidget* parent)
{
    auto* label = new QtMaterialLabel(parent);
    label->setFixedSize(40, 40);
    label->setPixmap(QPixmap(picture));
    label->setScaledContents(true);
    label->setToolTip(toolTip);
    return label;
}

QtMaterialFlatButton* createSelectionButton(const QString& text, QWidget* parent)
{
    auto* button = new QtMaterialFlatButton(text, Material::RaisedPrimaryPreset, parent);
    button->setBackgroundColor(QColor(227, 81, 81));
    button->setFixedWidth(200);
    button->hide();
    return button;
}

QGridLayout* spacedGrid()
{
    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    return grid;
}

QGridLayout* selectionStrip(QtMaterialFlatButton* cancel, QtMaterialLabel* remove, QtMaterialFlatButton* selectAll)
{
    auto* strip = spacedGrid();
    strip->addWidget(cancel, 0, 0);
    strip->addWidget(remove, 0, 1);
    strip->addWidget(selectAll, 0, 2);
    strip->setRowStretch(1, 1);
    return strip;
}

bool deleteRowsById(const QString& table, const QList<int>& ids)
{
    // Nothing to delete counts as success, without opening a transaction.
    if (ids.isEmpty())
        return true;
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    // A table name cannot be bound as a parameter, so it goes into the text and must be a name
    // fixed in the program; the ids are bound.
    const QString sql = QString("delete from %1 where id=?").arg(table);
    for (int id : ids) {
        if (!gl_sqlite3db.execDML(sql, {id}))
            return false;
    }
    return transaction.commit();
}
