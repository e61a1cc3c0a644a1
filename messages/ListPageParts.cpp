#include "messages/ListPageParts.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialGroupBox.h"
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

namespace {

const char* const kBlockName = "rowBlock";

} // namespace

RowListRebuild::RowListRebuild(QtMaterialGroupBox* box)
    : m_box(box)
    , m_wasVisible(box->isVisible())
{
    if (m_wasVisible)
        m_box->hide();
    // The old blocks go with their rows; a new grid rather than the old one, which would
    // keep its row count.
    for (QWidget* block : m_box->findChildren<QWidget*>(kBlockName, Qt::FindDirectChildrenOnly)) {
        block->hide();
        block->deleteLater();
    }
    delete m_box->layout();
    m_grid = new QGridLayout;
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    m_grid->setSpacing(20);
}

void RowListRebuild::addRow(QWidget* row)
{
    if (!m_block || m_rowsInBlock == kBlockRows) {
        auto* block = new QWidget;
        block->setObjectName(kBlockName);
        m_block = new QGridLayout(block);
        m_block->setSizeConstraint(QLayout::SetNoConstraint);
        m_block->setContentsMargins(0, 0, 0, 0);
        m_block->setSpacing(20);
        m_grid->addWidget(block, m_blocks++, 0);
        m_rowsInBlock = 0;
    }
    m_block->addWidget(row, m_rowsInBlock++, 0);
}

void RowListRebuild::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_grid->setRowStretch(m_blocks, 1);
    m_box->setLayout(m_grid);
    if (m_wasVisible)
        m_box->show();
}

RowListRebuild::~RowListRebuild()
{
    finish();
}

bool deleteRowsById(const QString& table, const QList<int>& ids)
{
    if (ids.isEmpty())
        return true;
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    const QString sql = QString("delete from %1 where id=?").arg(table);
    for (int id : ids) {
        if (!gl_sqlite3db.execDML(sql, {id}))
            return false;
    }
    return transaction.commit();
}
