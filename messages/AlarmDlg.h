#pragma once

#include "messages/MessageFormDlg.h"
#include "messages/PacedCall.h"
#include "store/Records.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QtMaterialFlatButton;
class QtMaterialLabel;
class QWindow;

// The pop-up of newly arrived alarm messages: pages through them with Prev and Next and,
// with Ok, stores for each alarm the user saw the time it was dealt with (when the user left
// it, or Ok) and what the user changed in it (status, remark); an alarm never shown is not
// written. It follows signalsUpdateMessage, so what the message editor stored meanwhile
// stays, and signalsRemoveMessage, so nothing is written for a message that was deleted.
// It lists kMaxRecords alarms at most: past that, the oldest one that is neither seen nor
// edited leaves the list (it stays in the message log as it came) and is counted beside the
// position.
// Its alarms belong to the project that was open when they came: another project's
// database is never written.
// It is never modal, but it can always be answered: a dialog run modally blocks input to
// every window that is not its own, so over such a dialog the pop-up is shown as a window
// of that dialog (transient for it; owned by whoever made the pop-up, never by the dialog).
// Otherwise it is a dialog of the program's main window, so a window manager keeps it above
// that window when the main window is clicked or raised.
// While it shows it lies above every other window of the program but its own (a window
// mapped again keeps its place in the stack, and without a window manager nothing else
// raises it): a window shown or raised meanwhile brings it back on top, and so does every
// new alarm.
// It never takes the keyboard from another window of the program: keys typed into a dialog
// (a password prompt, say) go on reaching that dialog while the pop-up comes over it. Keys
// typed into the pop-up reach its form only: no key presses its buttons or hides it. An
// alarm is answered by the user's own tap.
class AlarmDlg : public MessageFormDlg
{
    Q_OBJECT

public:
    static constexpr int kPositionIntervalMs = 40;
    static constexpr int kMaxRecords = 300;

    explicit AlarmDlg(QWidget* parent = nullptr);
    ~AlarmDlg() override;

    // The pop-up stays above this widget's window (the program's main window) while it shows.
    void setOwner(QWidget* widget) { owner = widget; }

    void append(messageRecord record);
    void clear();
    // Empties the list without storing anything and hides the pop-up.
    void discard();
    // Shows the pop-up where it can be answered: above the dialog run modally, if one is open.
    // Already shown and answerable, it is raised; blocked by a dialog opened later, it is
    // shown again above that dialog, at once. It takes the keyboard focus only where no window
    // of the program on the screen has it.
    void popUp();
    void showMessageRecord();
    void setMessageRecord();

    // Where a window whose frame lies at frame is moved to stay on the screens whose available
    // areas are given: where it is, when one of them holds it whole, else moved as little as
    // it takes into home (its top left shows when it is larger than home).
    static QPoint keptOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& home);

    int getCurrentIndex() const { return currentIndex; }
    messageRecord getCurrentRecord() const { return currentRecord; }
    QList<messageRecord> getRecords() const { return records; }

    QtMaterialLabel* positionLabel() const { return labelPosition; }
    // The count of the alarms that left the list, hidden while there are none.
    QtMaterialLabel* droppedLabel() const { return labelDropped; }
    int droppedCount() const { return dropped; }
    // Shows the count of a flood at most once per interval.
    PacedCall& positionPacing() { return positionPace; }
    QtMaterialFlatButton* prevButton() const { return pushButtonPrev; }
    QtMaterialFlatButton* okButton() const { return pushButtonOk; }
    QtMaterialFlatButton* nextButton() const { return pushButtonNext; }

    // What the user changed in the pop-up for the entry at index.
    bool statusEdited(int index) const { return edits.value(index).status; }
    bool remarkEdited(int index) const { return edits.value(index).remark; }

public slots:
    void pushButtonPrev_clicked();
    void pushButtonNext_clicked();
    void pushButtonOk_clicked();
    // A message stored elsewhere: the entries of that id take what the user did not change here.
    void slotsUpdateMessage(messageRecord _messageRecord);
    // Messages deleted elsewhere leave the list: their ids may be given to new messages.
    void slotsRemoveMessage(int value, int type);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What Ok stores of an entry.
    struct Edits {
        bool seen = false;   // shown (so are those the user changed): its time of handling
        bool status = false; // changed by the user
        bool remark = false;
    };

    // Brought on top once the window that came over it is on the screen.
    void raiseOver(QWindow* window);
    // Raised (shown again over the right window, if that changed) once what runs now is done.
    void queueRestack();
    // The owner's window, minimised by the window manager, is shown again: the pop-up is its dialog.
    void restoreOwner();
    // Moved back wholly onto the screen of the owner's window where no screen holds it whole.
    void keepOnScreen();
    // Another window of the program on the screen has the keyboard focus, or a dialog run
    // modally is there to take it.
    bool keysElsewhere() const;
    // Activated when no other window of the program on the screen has the keyboard focus.
    void takeFreeFocus();
    // The window it is shown over: the dialog run modally, else the owner's window.
    QWindow* windowToStandOver() const;
    void storeCurrentInList();
    void dropOldestUnseen();
    void showPosition();
    QString picturePath(const QString& iconName) const override;

    int currentIndex;
    messageRecord currentRecord;
    QList<messageRecord> records;
    QList<Edits> edits;          // one per entry of records
    QString databaseName;        // the project database the entries belong to
    bool storing = false;        // Ok is announcing its own stores
    bool raiseQueued = false;    // a restack is on its way
    bool watching = false;       // the windows of the program are watched while it shows
    bool mappedOnScreen = false; // the window system has shown it since it was last shown
    PacedCall positionPace;      // the count of a flood of alarms is shown once per interval
    int dropped = 0;             // alarms that left the list to make room
    QPointer<QWidget> owner;     // its window is the one the pop-up stands over

    QtMaterialLabel* labelPosition;
    QtMaterialLabel* labelDropped;
    QtMaterialFlatButton* pushButtonPrev;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonNext;
};
