#pragma once

// The channels of one room's lights, air conditioners or floor heating whose device model
// keeps energy data, one row each; a row opens the consumption chart of its channel.

#include "shell/MyDialog.h"

class DetailItem;
class PageForm;
class QtMaterialGroupBox;

class PageEnergyDetail : public MyDialog
{
    Q_OBJECT
public:
    PageEnergyDetail(QString id, QString name, QWidget* parent);
    ~PageEnergyDetail() override;

    void updatelist();
    // A channel of the device model (type) at that firmware version keeps energy data.
    static bool isEnergyConsumption(int type, float version);

    // Test seam: the rows in grid order.
    QList<DetailItem*> rows() const;

public slots:
    void slotsPageEnter(QString roomId, QString type);
    void slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel);

private:
    void addRow(const QString& name, int subnetId, int deviceId, int channel);
    void listClimate(const QString& sql);
    void listLights();

    int roomId = 0;
    int type = 0;
    QtMaterialGroupBox* listBox = nullptr;
    PageForm* ui = nullptr;
    int nextRow = 0;
};
