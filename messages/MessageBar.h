#pragma once

#include "messages/AlarmDlg.h"
#include "messages/PacedCall.h"
#include "store/Records.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class MessageItem;
class QSoundEffect;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The strip under the page area: one row per panel message that arrives while the program
// runs, the alarm or service sound for each, and the alarm pop-up for new alarms. Rows are
// stacked top to bottom, 40 px high with 20 px between them, the newest at the bottom and
// scrolled into view; adding or replacing a row costs the same however many rows there are.
// Under a flood the rows are still added at once, but shown and scrolled to at most every
// kShowIntervalMs, so a burst costs a few pictures of the bar instead of one per message.
// The bar holds the latest kKeptRows messages at least and kKeptRows + kRowsPerPage at most:
// when it is full the oldest page of rows goes, and a line above the rows counts the messages
// that left (every one stays in the message log).
// A project switch empties the bar and the pop-up: nothing of one project reaches another.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget* parent = nullptr);
    ~MessageBar() override;

    // The rows, in creation order, with those still waiting to be shown (rows removed but not
    // yet deleted are left out).
    QList<MessageItem*> items() const { return m_rows; }
    // The alarm pop-up, built at its first use (the first alarm), not at start-up.
    AlarmDlg* alarmDialog();
    QtMaterialCanvas* canvas() const { return m_canvas; }
    // The count of the messages no longer listed, hidden while there are none.
    QtMaterialLabel* droppedLabel() const { return m_droppedLabel; }
    int droppedCount() const { return m_dropped; }
    // Shows the waiting rows at most once per interval.
    PacedCall& showPace() { return m_showRows; }

    // Plays one sound resource; the default checks for an audio output device first.
    using SoundPlayer = std::function<void(const QString& path)>;
    void setSoundPlayer(SoundPlayer player);

    static const char* alarmSound() { return ":/myFiles/audio/alarm.wav"; }
    static const char* serviceSound() { return ":/myFiles/audio/service.wav"; }

    static constexpr int kRowHeight = 40;
    static constexpr int kRowSpacing = 20;
    // Rows are held in pages of this many, so that painting and adding a row look at one
    // page's rows and the pages, never at every row.
    static constexpr int kRowsPerPage = 100;
    static constexpr int kKeptRows = 300;
    static constexpr int kShowIntervalMs = 40;

public slots:
    void slotsAppendMessage(universalSwitchMessage msg);
    void slotsRemoveMessage(int value, int type);
    // Another project was opened: its rows and alarms are not this one's.
    void slotsProjectStateChanged(QString projectName);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const messageRecord& record);
    void placeRows(int from);
    void dropOldestPage();
    void showDropped();
    void sizeContent();
    void showNewRows();
    QWidget* pageFor(int row);
    void playSound(const QString& path);

    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* m_canvas;
    QtMaterialLabel* m_droppedLabel;
    std::unique_ptr<AlarmDlg> alarmDlg;
    SoundPlayer soundPlayer;
    QSoundEffect* alarmEffect = nullptr;
    QSoundEffect* serviceEffect = nullptr;
    QElapsedTimer m_outputCheck;   // since the audio output devices were last looked for
    bool m_hasOutput = false;
    QList<MessageItem*> m_rows;
    QList<QWidget*> m_pages;
    QHash<int, MessageItem*> m_rowOfId;   // rows of saved messages by log id
    QList<MessageItem*> m_unshown;        // rows added since the bar last showed new rows
    PacedCall m_showRows;                 // shows the waiting rows
    int m_dropped = 0;                    // messages that left the bar to make room
};
