#pragma once

#include <QWidget>

class QtMaterialFlatButton;

// One 80 px row of a device list: the device name and a button that reports the device.
class DetailItem : public QWidget
{
    Q_OBJECT

public:
    DetailItem(QString buttonText, QString name, int subnet_id, int device_id, int channel, QWidget* parent);

    QtMaterialFlatButton* flatButton() const { return button; }

signals:
    void signalsItemChanged(QString name, int subnet_id, int device_id, int channel);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void pushButtonOk_clicked();

private:
    QString name;
    int subnet_id;
    int device_id;
    int channel;
    QtMaterialFlatButton* button;
};
