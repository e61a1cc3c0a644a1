#include "IconStyleItem.h"

#include <QGridLayout>
#include <QPainter>

#include "material/QtMaterialLabel.h"
#include "shell/ChoiceTilePainting.h"

IconStyleItem::IconStyleItem(int style, QWidget* parent) : DynamicWidget(QColor(31, 41, 51), parent), m_style(style)
{
    setFixedHeight(40);
    auto* picture = new QtMaterialLabel(nullptr);
    picture->setFixedSize(24, 24);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(style == 1 ? tr(":/myImages/png/icon_image_add.png")
                                          : tr(":/myImages/png/icon_image_default.png")));
    auto* text = new QtMaterialLabel(style == 1 ? tr("Add From Gallery") : tr("Select Image"), nullptr);
    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->addWidget(picture, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->setColumnStretch(2, 1);
    setLayout(grid);
    connect(this, &DynamicWidget::signalsPressed, this, &IconStyleItem::slotsPressed);
}

void IconStyleItem::slotsPressed()
{
    emit signalsIconStyleChanged(m_style);
}

void IconStyleItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    ChoiceTilePainting::drawBottomLine(painter, this);
}
