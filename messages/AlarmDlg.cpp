#include "messages/AlarmDlg.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/MessageLookups.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <cstring>

AlarmDlg::AlarmDlg(QWidget* parent)
    : MessageFormDlg(tr("Alarm Message"), 48, parent)
    , currentIndex(-1)
    , positionPace(kPositionIntervalMs, [this] { showPosition(); })
{
    std::memset(&currentRecord, 0, sizeof(currentRecord));
    setWindowTitle(tr("Alarm Message"));
    // A dialog of the window it is shown over: a window manager keeps it above that window.
    setWindowFlags(windowFlags() | Qt::Dialog);

    labelPosition = new QtMaterialLabel(tr("0/0"), this);
    labelDropped = new QtMaterialLabel(this);
    labelDropped->hide();
    QWidget* position = new QWidget(this);
    QHBoxLayout* positionRow = new QHBoxLayout(position);
    positionRow->setContentsMargins(0, 0, 0, 0);
    positionRow->setSpacing(20);
    positionRow->addWidget(labelPosition);
    positionRow->addWidget(labelDropped, 1);

    pushButtonPrev = new QtMaterialFlatButton(tr("Prev"), Material::RaisedPrimaryPreset, this);
    pushButtonOk = new QtMaterialFlatButton(tr("Ok"), Material::RaisedPrimaryPreset, this);
    pushButtonNext = new QtMaterialFlatButton(tr("Next"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonPrev, &QtMaterialFlatButton::clicked, this, &AlarmDlg::pushButtonPrev_clicked);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &AlarmDlg::pushButtonOk_clicked);
    connect(pushButtonNext, &QtMaterialFlatButton::clicked, this, &AlarmDlg::pushButtonNext_clicked);
    // No key answers or hides the pop-up: no button is the default (Return) and none takes the
    // keyboard (Space), so only a tap presses them. Escape is refused in keyPressEvent.
    pushButtonClose->setFocusPolicy(Qt::NoFocus);
    for (QtMaterialFlatButton* button : {pushButtonPrev, pushButtonOk, pushButtonNext}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }

    layOutDialog({pushButtonPrev, pushButtonOk, pushButtonNext}, {{tr("Message Pos:"), position}});

    // What the user changes while an entry is shown (not what showing it puts there).
    connect(comboBoxStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        if (!initializing && currentIndex >= 0 && currentIndex < edits.size())
            edits[currentIndex].status = true;
    });
    connect(lineEditRemark, &QLineEdit::textChanged, this, [this](const QString&) {
        if (!initializing && currentIndex >= 0 && currentIndex < edits.size())
            edits[currentIndex].remark = true;
    });
    connect(&gl_socket, &BroadcastSocket::signalsUpdateMessage, this, &AlarmDlg::slotsUpdateMessage);
    connect(&gl_socket, &BroadcastSocket::signalsRemoveMessage, this, &AlarmDlg::slotsRemoveMessage);
}

AlarmDlg::~AlarmDlg() = default;

void AlarmDlg::append(messageRecord record)
{
    if (records.isEmpty())
        databaseName = gl_sqlite3db.databaseName();
    records.append(record);
    edits.append(Edits());
    if (records.size() > kMaxRecords)
        dropOldestUnseen();
    if (currentIndex < 0) {
        currentIndex = 0;
        currentRecord = records.first();
        showMessageRecord();
        return;
    }
    // A record is already on show: keep what the user is choosing or typing for it.
    positionPace.request();
}

// Nothing is lost: an entry not seen here is in the message log as it came.
void AlarmDlg::dropOldestUnseen()
{
    for (int i = 0; i < records.size(); ++i) {
        if (i == currentIndex || edits.at(i).seen)
            continue;
        records.removeAt(i);
        edits.removeAt(i);
        if (i < currentIndex)
            --currentIndex;
        ++dropped;
        return;
    }
}

void AlarmDlg::clear()
{
    records.clear();
    edits.clear();
    currentIndex = -1;
    dropped = 0;
}

void AlarmDlg::discard()
{
    clear();
    hide();
}

QWindow* AlarmDlg::windowToStandOver() const
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal && modal != windowHandle())
        return modal;
    QWidget* main = owner ? owner->window() : nullptr;
    return main && main != this ? main->windowHandle() : nullptr;
}

void AlarmDlg::popUp()
{
    if (!windowHandle())
        create();
    QWindow* own = windowHandle();
    restoreOwner();
    QWindow* over = windowToStandOver();
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == own)
        modal = nullptr;
    const bool answerable = !modal || modal->isAncestorOf(own, QWindow::IncludeTransients);
    if (isVisible()) {
        // Unmapped by the window manager without being minimised ("show desktop"), it is
        // mapped anew: a window manager shows a window that asks to be mapped.
        const bool unmapped = mappedOnScreen && !own->isExposed() && !isMinimized();
        if (answerable && own->transientParent() == over && !unmapped) {
            keepOnScreen();
            // Minimised (with the main window, say), it is mapped again.
            if (isMinimized())
                setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            takeFreeFocus();
            return;
        }
        // The window manager learns whose dialog it is only when it is shown.
        hide();
    }
    // Input reaches a window of the modal dialog; the link is dropped again on hiding, and a
    // dialog deleted meanwhile leaves the pop-up a window of its own.
    own->setTransientParent(over);
    // Shown over a window that takes the user's keys, it leaves them there: a window manager is
    // told that no act of the user showed it. Qt hands the attribute on to the platform window
    // only when that is made; the window's own property is read at every show.
    const bool quiet = keysElsewhere();
    setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    own->setProperty("_q_showWithoutActivating", quiet);
    keepOnScreen();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Mapped again, a window keeps its old place in the stack: below every dialog made since.
    raise();
    takeFreeFocus();
}

bool AlarmDlg::keysElsewhere() const
{
    // A dialog run modally takes the keys, also while it is still on its way to the focus.
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal && modal != windowHandle() && modal->isVisible())
        return true;
    // A window off the screen (minimised, say, or hidden by "show desktop") takes no keys.
    QWindow* focused = QGuiApplication::focusWindow();
    return focused && focused->isExposed() && focused != windowHandle();
}

void AlarmDlg::takeFreeFocus()
{
    // Keys typed into another window of the program go on reaching it.
    if (!keysElsewhere())
        activateWindow();
}

void AlarmDlg::restoreOwner()
{
    QWidget* main = owner ? owner->window() : nullptr;
    if (main && main != this && main->isVisible() && main->isMinimized())
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
}

void AlarmDlg::keepOnScreen()
{
    QWidget* main = owner ? owner->window() : nullptr;
    QScreen* home = main && main != this ? main->screen() : this->screen();
    if (!home)
        return;
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect frame = frameGeometry();
    const QPoint to = keptOnScreen(frame, screens, home->availableGeometry());
    if (to != frame.topLeft())
        move(pos() + to - frame.topLeft());
}

QPoint AlarmDlg::keptOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& home)
{
    for (const QRect& area : screens) {
        if (area.contains(frame))
            return frame.topLeft();
    }
    const int x = qMax(home.left(), qMin(frame.left(), home.right() + 1 - frame.width()));
    const int y = qMax(home.top(), qMin(frame.top(), home.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void AlarmDlg::raiseOver(QWindow* window)
{
    QWindow* own = windowHandle();
    if (!window || !own || window == own)
        return;
    // Its own windows (the status list, a tooltip, a dialog of its own) stay above it.
    if ((window->type() != Qt::Window && window->type() != Qt::Dialog)
        || own->isAncestorOf(window, QWindow::IncludeTransients))
        return;
    queueRestack();
}

void AlarmDlg::queueRestack()
{
    if (raiseQueued)
        return;
    raiseQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            raiseQueued = false;
            if (!isVisible())
                return;
            if (windowHandle()->transientParent() != windowToStandOver())
                popUp();
            else
                raise();
        },
        Qt::QueuedConnection);
}

bool AlarmDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        mappedOnScreen = true;
    if (watched->isWidgetType() && watched != this) {
        auto* widget = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if (widget->isWindow() && (type == QEvent::Show || type == QEvent::ZOrderChange))
            raiseOver(widget->windowHandle());
        // The dialog it stood over went: it is shown again over the window that is left.
        if (widget->isWindow() && type == QEvent::Hide && windowHandle()
            && widget->windowHandle() == windowHandle()->transientParent())
            queueRestack();
    }
    return MessageFormDlg::eventFilter(watched, event);
}

void AlarmDlg::showEvent(QShowEvent* event)
{
    MessageFormDlg::showEvent(event);
    if (!event->spontaneous() && !watching) {
        qApp->installEventFilter(this);
        watching = true;
    }
}

void AlarmDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    MessageFormDlg::keyPressEvent(event);
}

bool AlarmDlg::event(QEvent* event)
{
    // A dialog run modally after the pop-up showed (or the one it stood over closing under
    // another) blocks it: it is shown again above the dialog that runs now.
    if (event->type() == QEvent::WindowBlocked && isVisible())
        QMetaObject::invokeMethod(this, &AlarmDlg::popUp, Qt::QueuedConnection);
    return MessageFormDlg::event(event);
}

void AlarmDlg::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && watching) {
        qApp->removeEventFilter(this);
        watching = false;
    }
    if (!event->spontaneous() && windowHandle()) {
        windowHandle()->setTransientParent(nullptr);
        mappedOnScreen = false;
    }
    MessageFormDlg::hideEvent(event);
}

void AlarmDlg::slotsUpdateMessage(messageRecord _messageRecord)
{
    if (storing || _messageRecord.id <= 0)
        return;
    for (int i = 0; i < records.size(); ++i) {
        messageRecord& entry = records[i];
        if (entry.id != _messageRecord.id)
            continue;
        const Edits edited = edits.value(i);
        messageRecord merged = _messageRecord;
        if (edited.status)
            merged.message_status = entry.message_status;
        if (edited.remark)
            std::memcpy(merged.message_log_remark, entry.message_log_remark, sizeof(merged.message_log_remark));
        if (edited.status || edited.remark)
            std::memcpy(merged.deal_time, entry.deal_time, sizeof(merged.deal_time));
        entry = merged;
        if (i != currentIndex)
            continue;
        // The shown entry: the controls the user has not touched show the stored values.
        currentRecord = merged;
        initializing = true;
        if (!edited.remark)
            lineEditRemark->setText(QString::fromUtf8(merged.message_log_remark));
        if (!edited.status) {
            const MessageTexts texts = lookupMessageTexts(merged);
            const int index = texts.exists ? comboBoxStatus->findText(texts.statusName) : -1;
            if (index >= 0)
                comboBoxStatus->setCurrentIndex(index);
        }
        initializing = false;
    }
}

void AlarmDlg::slotsRemoveMessage(int value, int type)
{
    bool shownRemoved = false;
    bool removed = false;
    for (int i = records.size() - 1; i >= 0; --i) {
        if (!isRemovedBy(records.at(i), value, type))
            continue;
        records.removeAt(i);
        edits.removeAt(i);
        removed = true;
        if (i == currentIndex)
            shownRemoved = true;
        else if (i < currentIndex)
            --currentIndex;
    }
    if (!removed)
        return;
    if (records.isEmpty()) {
        discard();
        return;
    }
    if (shownRemoved) {
        // The entry that now stands in its place is shown.
        currentIndex = qMin(currentIndex, int(records.size()) - 1);
        currentRecord = records.at(currentIndex);
        showMessageRecord();
        return;
    }
    showPosition();
}

void AlarmDlg::showMessageRecord()
{
    if (currentIndex >= 0 && currentIndex < edits.size())
        edits[currentIndex].seen = true;
    initializing = true;
    showRecord(currentRecord);
    showPosition();
    initializing = false;
}

QString AlarmDlg::picturePath(const QString& iconName) const
{
    return builtInMessagePicture(iconName);
}

void AlarmDlg::showPosition()
{
    labelPosition->setText(QString::asprintf("%d/%d", currentIndex + 1, int(records.size())));
    labelDropped->setText(tr("%1 more alarms are on the Message page").arg(dropped));
    labelDropped->setVisible(dropped > 0);
}

void AlarmDlg::setMessageRecord()
{
    currentRecord.message_status = messageStatusOfName(comboBoxStatus->currentText());
    copyRecordText(currentRecord.deal_time, currentDealTime());
    copyRecordText(currentRecord.message_log_remark, lineEditRemark->text());
}

void AlarmDlg::storeCurrentInList()
{
    if (currentIndex >= 0 && currentIndex < records.size())
        records[currentIndex] = currentRecord;
}

void AlarmDlg::pushButtonPrev_clicked()
{
    if (currentIndex <= 0) {
        emit signalsInformation(tr("End!"));
        return;
    }
    setMessageRecord();
    storeCurrentInList();
    --currentIndex;
    currentRecord = records.at(currentIndex);
    showMessageRecord();
}

void AlarmDlg::pushButtonNext_clicked()
{
    if (currentIndex + 1 >= records.size()) {
        emit signalsInformation(tr("End!"));
        return;
    }
    setMessageRecord();
    storeCurrentInList();
    ++currentIndex;
    currentRecord = records.at(currentIndex);
    showMessageRecord();
}

void AlarmDlg::pushButtonOk_clicked()
{
    if (currentIndex >= 0) {
        setMessageRecord();
        storeCurrentInList();
    }
    // Entries of a project that is no longer open are not written anywhere.
    if (!records.isEmpty() && databaseName != gl_sqlite3db.databaseName()) {
        discard();
        return;
    }
    bool failed = false;
    storing = true;
    for (int i = 0; i < records.size(); ++i) {
        const Edits edited = edits.value(i);
        const messageRecord& entry = records.at(i);
        if (!edited.seen || entry.id <= 0)
            continue;
        // The time it was dealt with, and of status and remark only what the user changed.
        if (!storeMessageEdits(entry, edited.status, edited.remark)) {
            failed = true;
            continue;
        }
        edits[i] = Edits();
        messageRecord stored = entry;
        loadMessageRecord(entry.id, stored);
        emit gl_socket.signalsUpdateMessage(stored);
    }
    storing = false;
    if (failed) {
        // The pop-up stays open with every edit, so Ok can be tried again.
        emit signalsInformation(tr("Failed to save the message!"));
        return;
    }
    accept();
}
