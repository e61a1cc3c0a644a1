#pragma once

#include "shell/MyDialog.h"

#include <QHash>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QLineEdit;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;
class SetupPageForm;

// The "Energy Meter" tab of the room editor: where the room's energy data comes from
// (0 "Vesk", 1 "Devices", 2 "3 Phase Meter"), its addresses, tiers and prices. The room's
// one tbl_power_meter row is written, or removed, when "Edit Room" is left after the user
// changed the form; a column whose fields were not changed keeps its stored text.
class PageSettingRoomManagerEnergyMeter : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerEnergyMeter(QWidget* parent = nullptr);
    ~PageSettingRoomManagerEnergyMeter() override;

    // Loads the room's row into the form.
    void initDlgCtrl(int roomId);

    int roomId() const { return m_roomId; }
    // The checked data source: 0, 1 or 2.
    int dataSource() const;
    QtMaterialRadioButton* sourceButton(int code) const;
    // Address edits: pair 0-2 subnet and device; the channel edit.
    QtMaterialLineEdit* subnetEdit(int pair) const { return lineEditSubnet.at(pair); }
    QtMaterialLineEdit* deviceEdit(int pair) const { return lineEditDevice.at(pair); }
    QtMaterialLineEdit* channelEdit() const { return lineEditChannel; }
    QtMaterialLineEdit* priceEdit(int index) const { return lineEditPrice.at(index); }
    QtMaterialLineEdit* unitEdit() const { return lineEditUnit; }
    QtMaterialLineEdit* tierEdit(int index) const { return lineEditTier.at(index); }

public slots:
    void slotsPageLeave(QString id);
    void radioButtonDataSource_clicked();
    void textChanged(QString text);
    void editingFinished();

private:
    // Saves the form for the room; false when a statement failed.
    bool save();
    bool store(int type, const QString& subnet, const QString& device, const QString& channel,
               const QString& degree, const QString& ladder, const QString& unit);
    // Each correction that changes a field says so.
    void correctPrice(QtMaterialLineEdit* edit);
    void correctUnit();
    void correctTier(QtMaterialLineEdit* edit);
    // Each tier at least the one before it.
    void keepTiersAscending();
    // True when the edit's text differs from the text loaded.
    bool changed(const QLineEdit* edit) const;
    bool anyChanged(const QList<QtMaterialLineEdit*>& edits) const;
    bool anyChanged() const; // any field of the form

    int m_roomId = 0;
    // The form as loaded: each edit's text, the source, and the stored row's columns
    // (type, subnet_id, device_id, channel, degree, ladder, price_unit; empty without a row).
    QHash<const QLineEdit*, QString> loadedTexts;
    int loadedSource = 0;
    QStringList loadedRow;

    QtMaterialRadioButton* radioButtonVesk;
    QtMaterialRadioButton* radioButtonDevices;
    QtMaterialRadioButton* radioButtonPhaseMeter;
    QButtonGroup* buttonGroup;
    QList<QtMaterialLineEdit*> lineEditSubnet;
    QList<QtMaterialLineEdit*> lineEditDevice;
    QtMaterialLineEdit* lineEditChannel;
    QList<QtMaterialLineEdit*> lineEditPrice;
    QtMaterialLineEdit* lineEditUnit;
    QList<QtMaterialLineEdit*> lineEditTier;
    // Shown only for "Devices" / only for "3 Phase Meter".
    QList<QWidget*> devicesOnly;
    QList<QWidget*> phaseMeterOnly;
    SetupPageForm* ui;
};
