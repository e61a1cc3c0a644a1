#pragma once

#include "messages/AlarmDlg.h"
#include "store/Records.h"

#include <QList>
#include <QWidget>
#include <functional>

class MessageItem;
class QGridLayout;
class QSoundEffect;
class QtMaterialGroupBox;

// The strip under the page area: one row per panel message that arrives while the program
// runs, the alarm or service sound for each, and the alarm pop-up for new alarms.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget* parent = nullptr);
    ~MessageBar() override;

    // The rows shown, in creation order (rows removed but not yet deleted are left out).
    QList<MessageItem*> items() const;
    AlarmDlg* alarmDialog() { return &alarmDlg; }

    // Plays one sound resource; the default checks for an audio output device first.
    using SoundPlayer = std::function<void(const QString& path)>;
    void setSoundPlayer(SoundPlayer player);

    static const char* alarmSound() { return ":/myFiles/audio/alarm.wav"; }
    static const char* serviceSound() { return ":/myFiles/audio/service.wav"; }

public slots:
    void slotsAppendMessage(universalSwitchMessage msg);
    void slotsRemoveMessage(int value, int type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* grid() const;
    void playSound(const QString& path);

    QtMaterialGroupBox* groupBox;
    AlarmDlg alarmDlg;
    SoundPlayer soundPlayer;
    QSoundEffect* alarmEffect = nullptr;
    QSoundEffect* serviceEffect = nullptr;
};
