#include "DetailItem.h"

#include <QGridLayout>
#include <QPainter>

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"

DetailItem::DetailItem(QString buttonText, QString name, int subnet_id, int device_id, int channel, QWidget* parent)
    : QWidget(parent), name(name), subnet_id(subnet_id), device_id(device_id), channel(channel)
{
    auto* label = new QtMaterialLabel(name, nullptr);
    button = new QtMaterialFlatButton(buttonText, Material::RaisedPrimaryPreset, nullptr);
    connect(button, &QtMaterialFlatButton::clicked, this, &DetailItem::pushButtonOk_clicked);
    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->addWidget(label, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(button, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    setFixedHeight(80);
}

void DetailItem::pushButtonOk_clicked()
{
    emit signalsItemChanged(name, subnet_id, device_id, channel);
}

void DetailItem::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::lightGray);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    QWidget::paintEvent(event);
}
