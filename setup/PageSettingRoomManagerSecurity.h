#pragma once

#include "shell/MyDialog.h"

class QTimer;
class QtMaterialFlatButton;
class QtMaterialLineEdit;
class RoomDeviceListTab;
class SetupPageForm;

// The room's security module address, its area passwords and its security sensors. The
// address is locked until the room's unlock password is typed and is stored when the room
// editor is left.
class PageSettingRoomManagerSecurity : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerSecurity(QWidget* parent = nullptr);
    ~PageSettingRoomManagerSecurity() override;

    void initDlgCtrl(int room_id);
    void updateList();

    int roomId() const { return m_roomId; }
    bool isUnlocked() const { return m_unlocked; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialLineEdit* zoneEdit() const { return lineEditZoneNo; }
    QtMaterialFlatButton* changePasswordButton() const { return pushButtonChangePassword; }
    QTimer* holdTimer() const { return m_holdTimer; }
    // Test seam: how long "Change Password" must be held (10000 ms).
    void setHoldInterval(int ms) { m_holdMs = ms; }
    RoomDeviceListTab* sensorList() const { return m_sensors; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void slotsPageLeave(QString id);
    void textChanged(QString text);
    void pushButtonChangePassword_clicked();
    void pushButtonChangePassword_pressed();
    void pushButtonChangePassword_released();
    void holdTimer_timeout();

private:
    void unlock();
    void setEditsEnabled(bool enabled);

    int m_roomId = 0;
    bool m_unlocked = false;
    bool m_hold = false;
    // Set when a hold opened its dialog: the click that ends the hold opens nothing more.
    bool m_holdUsed = false;
    int m_holdMs = 10000;
    QTimer* m_holdTimer;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLineEdit* lineEditZoneNo;
    QtMaterialFlatButton* pushButtonChangePassword;
    RoomDeviceListTab* m_sensors;
    SetupPageForm* ui;
};
