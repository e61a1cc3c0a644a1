/*
 * Gives setup pages their default name, size and title, and builds the spaced grids that hold
 * their fields.
 */
#include "setup/SetupPageForm.h"

#include <QDialog>
#include <QGridLayout>

void SetupPageForm::setupUi(QDialog* page) const
{
    // A name set before the call is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(m_className));
    page->resize(400, 300);
    page->setWindowTitle(QStringLiteral("Dialog"));
}

QGridLayout* SetupPageForm::newGrid()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    return grid;
}

QGridLayout* SetupPageForm::captionedColumn(std::initializer_list<std::pair<QWidget*, QWidget*>> rows)
{
    QGridLayout* grid = newGrid();
    int row = 0;
    for (const auto& pair : rows) {
        grid->addWidget(pair.first, row++, 0);
        grid->addWidget(pair.second, row++, 0);
    }
    // Two pairs fill rows 0 to 3, and the empty row 4 takes the spare height, which keeps the
    // fields at the top.
    grid->setRowStretch(row, 1);
    return grid;
}

QGridLayout* SetupPageForm::sideBySide(QLayout* left, QLayout* right)
{
    QGridLayout* grid = newGrid();
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setRowStretch(1, 1);
    return grid;
}
