#include "messages/MessageBar.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "messages/MessageItem.h"
#include "messages/MessageLookups.h"
#include "shell/RoundedBackground.h"

#include <QAudioDeviceInfo>
#include <QEvent>
#include <QScrollBar>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>
#include <ctime>

namespace {

// The record of a message that has no log row (the database could not be written).
messageRecord unsavedRecord(const universalSwitchMessage& msg)
{
    messageRecord record;
    std::memset(&record, 0, sizeof(record));
    record.id = msg.id;
    record.message_id = msg.message_id;
    record.message_type = msg.message_type;
    record.message_status = msg.message_status;
    record.panel_id = msg.panel_id;
    record.room_id = msg.room_id;
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    const time_t when = msg.recv_time;
    localtime_r(&when, &local);
    std::strftime(record.recv_time, sizeof(record.recv_time), "%Y-%m-%d %H:%M:%S", &local);
    return record;
}

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QWidget(parent)
    , m_showRows(kShowIntervalMs, [this] { showNewRows(); })
{
    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    groupBox->installEventFilter(this);

    m_canvas = new QtMaterialCanvas(this);
    m_canvas->setWidget(groupBox);
    m_canvas->setWidgetResizable(true);

    m_droppedLabel = new QtMaterialLabel(this);
    m_droppedLabel->hide();

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_droppedLabel);
    layout->addWidget(m_canvas);
    setFixedHeight(200);

    connect(&gl_socket, &BroadcastSocket::signalsAppendMessage, this, &MessageBar::slotsAppendMessage);
    connect(&gl_socket, &BroadcastSocket::signalsRemoveMessage, this, &MessageBar::slotsRemoveMessage);
    connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, this, &MessageBar::slotsProjectStateChanged);
}

MessageBar::~MessageBar() = default;

AlarmDlg* MessageBar::alarmDialog()
{
    if (!alarmDlg) {
        alarmDlg.reset(new AlarmDlg(nullptr));
        // The pop-up is a window of its own but never keeps the program running.
        alarmDlg->setAttribute(Qt::WA_QuitOnClose, false);
        alarmDlg->setOwner(this);
    }
    return alarmDlg.get();
}

void MessageBar::setSoundPlayer(SoundPlayer player)
{
    soundPlayer = std::move(player);
}

void MessageBar::slotsAppendMessage(universalSwitchMessage msg)
{
    if (static_cast<unsigned>(msg.message_status) > 1)
        return;
    messageRecord record;
    const bool saved = msg.id > 0;
    if (saved) {
        if (!loadMessageRecord(msg.id, record))
            return;
    } else {
        // Never dropped silently: shown from what arrived, with a word that it is not stored.
        record = unsavedRecord(msg);
        emit gl_socket.signalsInformation(tr("The message could not be saved!"));
    }

    MessageItem* existing = saved ? m_rowOfId.value(record.id, nullptr) : nullptr;
    if (existing) {
        existing->setMessageRecord(record);
    } else {
        addRow(record);
        if (msg.message_type == 1) {
            AlarmDlg* alarms = alarmDialog();
            if (!alarms->isVisible())
                alarms->clear();
            alarms->append(record);
            // Also over a dialog that is open: an alarm is answered at once.
            alarms->popUp();
            if (!saved)
                emit alarms->signalsInformation(tr("The message could not be saved!"));
        }
    }

    playSound(msg.message_type == 1 ? alarmSound() : serviceSound());
}

QWidget* MessageBar::pageFor(int row)
{
    const int page = row / kRowsPerPage;
    while (m_pages.size() <= page) {
        QWidget* next = new QWidget(groupBox);
        next->show();
        m_pages.append(next);
    }
    return m_pages.at(page);
}

void MessageBar::addRow(const messageRecord& record)
{
    if (m_rows.size() >= kKeptRows + kRowsPerPage)
        dropOldestPage();
    const int index = m_rows.size();
    const QMargins margins = groupBox->contentsMargins();
    MessageItem* item = new MessageItem(record, pageFor(index));
    item->setGeometry(0, (index % kRowsPerPage) * (kRowHeight + kRowSpacing),
                      qMax(0, groupBox->width() - margins.left() - margins.right()), kRowHeight);
    m_rows.append(item);
    if (record.id > 0)
        m_rowOfId.insert(record.id, item);
    m_unshown.append(item);
    if (index % kRowsPerPage == 0)
        placeRows(index);
    // Soon after the last showing, the row waits for the end of the interval with the others.
    m_showRows.request();
}

// Shows the rows added since the last time, sizes the content box for them and brings the
// newest one at the bottom into view.
void MessageBar::showNewRows()
{
    for (MessageItem* item : qAsConst(m_unshown))
        item->show();
    const bool added = !m_unshown.isEmpty();
    m_unshown.clear();
    sizeContent();
    if (added) {
        QScrollBar* bar = m_canvas->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

// Puts the rows from index on in their places and sizes the content box to hold them all,
// the free space staying below the last row.
void MessageBar::placeRows(int from)
{
    const QMargins margins = groupBox->contentsMargins();
    const int width = qMax(0, groupBox->width() - margins.left() - margins.right());
    const int pitch = kRowHeight + kRowSpacing;
    const int pageHeight = kRowsPerPage * pitch;
    const int first = qMax(0, from);
    for (int i = first; i < m_rows.size(); ++i) {
        MessageItem* item = m_rows.at(i);
        QWidget* page = pageFor(i);
        if (item->parentWidget() != page) {
            item->setParent(page);
            if (!m_unshown.contains(item))
                item->show();
        }
        item->setGeometry(0, (i % kRowsPerPage) * pitch, width, kRowHeight);
    }
    // The pages: every one that holds rows, the others gone.
    const int pagesUsed = (m_rows.size() + kRowsPerPage - 1) / kRowsPerPage;
    while (m_pages.size() > pagesUsed)
        m_pages.takeLast()->deleteLater();
    for (int p = first / kRowsPerPage; p < m_pages.size(); ++p)
        m_pages.at(p)->setGeometry(margins.left(), margins.top() + p * pageHeight, width, pageHeight);
    sizeContent();
}

// The oldest page of rows leaves the bar. Every row keeps its place in its page, so only the
// pages move up.
void MessageBar::dropOldestPage()
{
    QWidget* page = m_pages.takeFirst();
    for (int i = 0; i < kRowsPerPage && !m_rows.isEmpty(); ++i) {
        MessageItem* item = m_rows.takeFirst();
        ++m_dropped;
        m_unshown.removeOne(item);
        const int id = item->getMessageRecord().id;
        if (m_rowOfId.value(id) == item)
            m_rowOfId.remove(id);
    }
    page->hide();
    page->deleteLater();
    showDropped();
    placeRows(0);
}

void MessageBar::showDropped()
{
    m_droppedLabel->setText(tr("%1 earlier messages are on the Message page").arg(m_dropped));
    m_droppedLabel->setVisible(m_dropped > 0);
}

// The content box holds the rows shown; rows waiting to be shown are the last ones.
void MessageBar::sizeContent()
{
    const QMargins margins = groupBox->contentsMargins();
    const int rows = m_rows.size() - m_unshown.size();
    const int height = rows <= 0 ? 0 : rows * kRowHeight + (rows - 1) * kRowSpacing;
    groupBox->setMinimumHeight(height + margins.top() + margins.bottom());
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == groupBox && event->type() == QEvent::Resize) {
        const QMargins margins = groupBox->contentsMargins();
        const int width = qMax(0, groupBox->width() - margins.left() - margins.right());
        if (!m_rows.isEmpty() && m_rows.first()->width() != width)
            placeRows(0);
    }
    return QWidget::eventFilter(watched, event);
}

void MessageBar::slotsRemoveMessage(int value, int type)
{
    bool removed = false;
    int first = m_rows.size();
    for (int i = 0; i < m_rows.size();) {
        MessageItem* item = m_rows.at(i);
        const messageRecord record = item->getMessageRecord();
        if (!isRemovedBy(record, value, type)) {
            ++i;
            continue;
        }
        m_rows.removeAt(i);
        m_unshown.removeOne(item);
        if (m_rowOfId.value(record.id) == item)
            m_rowOfId.remove(record.id);
        item->hide();
        item->deleteLater();
        removed = true;
        first = qMin(first, i);
        if (type < 1 || type > 3)
            break;
    }
    if (removed)
        placeRows(first);
}

void MessageBar::slotsProjectStateChanged(QString projectName)
{
    Q_UNUSED(projectName)
    for (MessageItem* item : qAsConst(m_rows)) {
        item->hide();
        item->deleteLater();
    }
    m_rows.clear();
    m_rowOfId.clear();
    m_unshown.clear();
    m_dropped = 0;
    showDropped();
    placeRows(0);
    // The pop-up's alarms belong to the project that was open: they are dropped unsaved.
    if (alarmDlg)
        alarmDlg->discard();
}

void MessageBar::playSound(const QString& path)
{
    if (soundPlayer) {
        soundPlayer(path);
        return;
    }
    // Looking for an output device is slow: its answer is kept for a while.
    if (!m_outputCheck.isValid() || m_outputCheck.elapsed() > 10000) {
        m_hasOutput = !QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty();
        m_outputCheck.start();
    }
    if (!m_hasOutput)
        return;
    QSoundEffect*& effect = path == alarmSound() ? alarmEffect : serviceEffect;
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl("qrc" + path));
    }
    effect->stop();
    effect->play();
}

void MessageBar::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(61, 83, 102));
    QWidget::paintEvent(event);
}
