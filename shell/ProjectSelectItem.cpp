/*
 * A press is passed on as signalsProjectChanged with the row's own name, and painting adds icon
 * and name after the base class; m_selected is set only at construction, so another choice needs
 * new rows.
 */
#include "ProjectSelectItem.h"

#include "shell/ChoiceTilePainting.h"

ProjectSelectItem::ProjectSelectItem(QString const& projectName, bool selected, QWidget* parent)
    : DynamicWidget(QColor(31, 41, 51), parent), m_projectName(projectName), m_selected(selected)
{
    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &ProjectSelectItem::slotsPressed);
}

void ProjectSelectItem::slotsPressed()
{
    emit signalsProjectChanged(m_projectName);
}

void ProjectSelectItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    ChoiceTilePainting::paintRow(this, tr(":/myImages/png/icon-navigation-home.png"), m_selected, m_projectName);
}
