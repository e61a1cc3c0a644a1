/*
 * Reads a security module's log one page at a time and lists the records. A refresh looks up the
 * room's module and sends the first request; dataIsComming checks each reply, appends its records
 * and asks for the next page at once. Two timers run beside this: pollTimer repeats the request
 * for the page still outstanding, and finishTimer watches finished and retries to close the
 * refresh strip. The members page, pageCount, records, finished and retries describe the one
 * exchange under way, so resetExchange must come before a new one.
 */
#include "security/PageSecurityLogs.h"
#include "link/Opcodes.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPixmap>

#include <algorithm>
#include <cstring>

#include "items/DeviceItem.h"
#include "link/BroadcastSocket.h"
#include "link/Frames.h"
#include "link/SecurityCommands.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "security/SecurityLogItem.h"
#include "shell/RefreshingCtrl.h"
#include "store/StoreGlobals.h"

namespace Ui {

// The page's empty form.
class PageSecurityLogs
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageSecurityLogs"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

namespace
{
constexpr quint16 kReadSecurityLogsReply = Opcode::reply(Opcode::readSecurityLogs);
// Fields run from year to second with leading zeros, so text order is time order. dateTimeChanged
// relies on this when it compares strings.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
} // namespace

PageSecurityLogs::PageSecurityLogs(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
    , ui(new Ui::PageSecurityLogs)
{
    ui->setupUi(this);

    refreshingCtrl = new RefreshingCtrl(this);
    refreshingCtrl->hide();

    labelRefresh = new QtMaterialLabel(this);
    labelRefresh->setFixedSize(36, 36);
    labelRefresh->setScaledContents(true);
    labelRefresh->setPixmap(QPixmap(":/myImages/png/shuaxin.png"));
    labelRefresh->setToolTip(tr("Refresh Security Logs Information"));

    dateTimeEditStart = new QtMaterialDateTimeEdit(this);
    dateTimeEditStart->setDisplayFormat(kTimeFormat);
    dateTimeEditEnd = new QtMaterialDateTimeEdit(this);
    dateTimeEditEnd->setDisplayFormat(kTimeFormat);
    const QDateTime now = QDateTime::currentDateTime();
    // Both inputs are set before dateTimeChanged is connected: that slot ends in updatelist, which
    // needs groupBox and labelTotal, and these do not exist yet.
    dateTimeEditStart->setDateTime(now.addDays(-30));
    dateTimeEditEnd->setDateTime(now);

    labelTotal = new QtMaterialLabel(this);
    labelTotal->setColor(QColor(171, 210, 101));

    auto* dates = new QGridLayout;
    dates->setSpacing(20);
    dates->addWidget(new QtMaterialLabel(tr("Start Time:"), this), 0, 0);
    dates->addWidget(dateTimeEditStart, 0, 1);
    dates->addWidget(new QtMaterialLabel(tr("End Time:"), this), 1, 0);
    dates->addWidget(dateTimeEditEnd, 1, 1);
    dates->addWidget(labelTotal, 2, 0, 1, 2);
    dates->setColumnStretch(2, 1);
    dates->setRowStretch(3, 1);

    auto* header = new QGridLayout;
    header->setSpacing(20);
    header->addWidget(labelRefresh, 0, 0, Qt::AlignRight);
    header->addLayout(dates, 1, 0);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* layout = new QGridLayout;
    layout->addWidget(refreshingCtrl, 0, 0);
    layout->addLayout(header, 1, 0);
    layout->addWidget(canvas, 2, 0);
    layout->setRowStretch(2, 1);
    setLayout(layout);

    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageSecurityLogs::labelRefresh_pressed);
    connect(dateTimeEditStart, &QDateTimeEdit::dateTimeChanged, this, &PageSecurityLogs::dateTimeChanged);
    connect(dateTimeEditEnd, &QDateTimeEdit::dateTimeChanged, this, &PageSecurityLogs::dateTimeChanged);
    connect(&finishTimer, &QTimer::timeout, this, &PageSecurityLogs::finishRefresh);
    connect(&pollTimer, &QTimer::timeout, this, &PageSecurityLogs::slotsGetStatus);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, [this](bool) { stopRefresh(); },
            Qt::DirectConnection);
    // A direct connection runs the slot inside the emit, so recvBuff is read before the sender
    // goes on.
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &PageSecurityLogs::dataIsComming,
            Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &PageSecurityLogs::closeForProject,
            Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            [this](QString prm1, QString) { slotsPageEnter(prm1); });
}

PageSecurityLogs::~PageSecurityLogs()
{
    delete ui;
}

// Visibility decides whether this page is the one entered, as the connected lambda drops the
// signal's second argument.
void PageSecurityLogs::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    // Moving the end can fire dateTimeChanged, which lists the old records again, so the list is
    // cleared after it. The start input keeps its value.
    dateTimeEditEnd->setDateTime(QDateTime::currentDateTime());
    records.clear();
    updatelist(records);
    this->roomId = roomId.toInt();
    labelRefresh_pressed();
}

bool PageSecurityLogs::readModule()
{
    // A row without a whole address only keeps the area's passwords.
    const QString sql =
        "select subnet_id,device_id from tbl_security where room_id=? and subnet_id>0 and device_id>0 and area_no>0";
    QSqlQuery q = gl_sqlite3db.execQuery(sql, {roomId});
    if (!q.next()) {
        // With the address at 0-0, a late reply from the previous room's module no longer matches
        // in dataIsComming.
        subnetId = 0;
        deviceId = 0;
        return false;
    }
    subnetId = q.value(0).toInt();
    deviceId = q.value(1).toInt();
    return true;
}

// Goes back to page 1 with nothing received and no polling. finishTimer and the strip are left to
// the callers.
void PageSecurityLogs::resetExchange()
{
    records.clear();
    page = 1;
    pageCount = 1;
    finished = false;
    retries = 0;
    pollTimer.stop();
}

void PageSecurityLogs::labelRefresh_pressed()
{
    if (!readModule()) {
        // Nothing of another room's module is read or shown here, nor asked for any more.
        resetExchange();
        updatelist(records);
        if (finishTimer.isActive()) {
            finishTimer.stop();
            refreshingCtrl->stopRefresh(false);
        }
        emit gl_socket.signalsInformation(tr("Please add the security information."));
        return;
    }
    finishTimer.stop();
    refreshingCtrl->startRefresh(QString("%1_%2_security_logs").arg(subnetId).arg(deviceId));
    resetExchange();
    updatelist(records);
    // The first request goes out now; pollTimer would send it only after a whole interval.
    slotsGetStatus();
    pollTimer.start(DeviceItem::tickInterval());
    finishTimer.start(100);
}

// retries counts the sends of the current page, the first one included.
void PageSecurityLogs::requestPage()
{
    fn_security_getLogs(subnetId, deviceId, page, pageCount);
    ++retries;
}

void PageSecurityLogs::slotsGetStatus()
{
    if (finished) {
        pollTimer.stop();
        return;
    }
    // One page gets ten sends: calls that find retries at 0 to 9 send, and the next one finds 10
    // and gives up.
    if (retries > 9) {
        pollTimer.stop();
        // What the earlier pages gave is still worth showing.
        updatelist(records);
        emit gl_socket.signalsInformation(tr("%1-%2 lost connection").arg(subnetId).arg(deviceId));
        return;
    }
    requestPage();
}

void PageSecurityLogs::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0 || !isVisible())
        return;
    // Work goes on in a zeroed copy of at most kBufferSize bytes, so the fixed offsets below stay
    // inside the array.
    quint8 buffer[Frame::kBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    const qlonglong n = qMin<qlonglong>(recvLength, Frame::kBufferSize);
    std::memcpy(buffer, recvBuff, size_t(n));
    // The check also holds the length field to the bytes that arrived.
    if (n < 34 || !gl_socket.checkRecvBuff_0xBBBB(buffer, n))
        return;
    // The length counts from byte 16, its own two bytes included, so the frame must reach 16 +
    // length. Multi-byte fields have the high byte first: 1 and 44 give 300.
    const int length = (buffer[16] << 8) | buffer[17];
    if (length < 20 || 16 + length > n)
        return;
    const int opcode = (buffer[22] << 8) | buffer[23];
    if (opcode != kReadSecurityLogsReply || buffer[18] != subnetId || buffer[19] != deviceId
        || buffer[24] != gl_subId.toInt() || buffer[25] != gl_devId.toInt())
        return;
    // A resent request can bring the same page twice. Once page has moved on, the second copy no
    // longer matches and its records are not added again.
    const int replyPage = (buffer[28] << 8) | buffer[29];
    // A repeated reply after the end adds nothing.
    if (replyPage != page || finished)
        return;
    pageCount = (buffer[30] << 8) | buffer[31];
    // A length of 20 leaves no entry bytes, so an empty page ends the exchange with what earlier
    // pages gave.
    if (length < 21) {
        finishExchange();
        return;
    }
    QList<securityLogRecord> arrived;
    // Entries start at byte 34, and 20 of the counted bytes are not entries: 18 lie before them
    // and 2 after. A length of 120 gives 100 entry bytes, 34 to 133.
    parseSecurityLogEntries(buffer + 34, length - 20, arrived);
    // With 4090 records held and 10 arriving, space is 6: the first six are kept and cut is true.
    const int space = kMaxRecords - records.size();
    const bool cut = arrived.size() > space;
    records.append(arrived.mid(0, space));
    // Pages 1 to pageCount - 1 carry the log: a count of 1 or 2 means this page alone.
    const bool more = pageCount > 1 && page + 1 < pageCount;
    if (pageCount > kMaxPages + 1 || cut || (more && records.size() >= kMaxRecords)) {
        // More than a module holds: keep what fits and stop asking.
        finishExchange();
        emit gl_socket.signalsInformation(
            tr("%1-%2 log too long, %3 records shown").arg(subnetId).arg(deviceId).arg(records.size()));
        return;
    }
    // With a pageCount of 5, page 3 goes on to page 4 and page 4 ends the exchange. The next page
    // starts with retries at 0, so it has ten sends of its own.
    if (more) {
        retries = 0;
        ++page;
        requestPage();
    } else {
        finishExchange();
    }
}

// The strip is not closed here: the next finishTimer tick sees finished and does that.
void PageSecurityLogs::finishExchange()
{
    finished = true;
    pollTimer.stop();
    updatelist(records);
}

void PageSecurityLogs::finishRefresh()
{
    if (!isVisible()) {
        finishTimer.stop();
        return;
    }
    // A page asked for the tenth time may still be answered: the exchange failed only once the
    // tick after that send stopped the poll.
    if (finished || (retries >= 10 && !pollTimer.isActive())) {
        finishTimer.stop();
        // A module that stopped answering is no success: the strip folds away without saying so.
        refreshingCtrl->stopRefresh(finished);
    }
}

void PageSecurityLogs::stopRefresh()
{
    resetExchange();
    updatelist(records);
}

void PageSecurityLogs::closeForProject()
{
    stopRefresh();
    finishTimer.stop();
    refreshingCtrl->stopRefresh(false);
}

// Selects from records without changing them, so widening the range brings rows back. Both ends
// are included, and a start after the end selects nothing.
void PageSecurityLogs::dateTimeChanged()
{
    const QString start = dateTimeEditStart->dateTime().toString(kTimeFormat);
    const QString end = dateTimeEditEnd->dateTime().toString(kTimeFormat);
    QList<securityLogRecord> selection;
    for (const securityLogRecord& r : qAsConst(records)) {
        const QString text = QString::fromLatin1(r.time_text);
        if (text >= start && text <= end)
            selection.append(r);
    }
    updatelist(selection);
}

void PageSecurityLogs::updatelist(QList<securityLogRecord> list)
{
    if (!listLayout) {
        listLayout = new QGridLayout;
        listLayout->setSpacing(20);
        groupBox->setLayout(listLayout);
    }
    for (SecurityLogItem* item : groupBox->findChildren<SecurityLogItem*>(QString(), Qt::FindDirectChildrenOnly)) {
        listLayout->removeWidget(item);
        item->hide();
        // deleteLater frees the item only back in the event loop. Without a parent it is no longer
        // found by shown() or by the next call here.
        item->setParent(nullptr);
        item->deleteLater();
    }
    // A QGridLayout does not drop rows once used, so the stretch of the previous list has to be
    // cleared.
    for (int r = 0; r < listLayout->rowCount(); ++r)
        listLayout->setRowStretch(r, 0);
    // Sorts the by-value copy, newest first; records keeps its arrival order, and equal times keep
    // theirs.
    std::stable_sort(list.begin(), list.end(),
                     [](const securityLogRecord& a, const securityLogRecord& b) { return a.time > b.time; });
    if (!list.isEmpty()) {
        listLayout->addWidget(new SecurityLogItem(list, nullptr), 0, 0);
        listLayout->setRowStretch(1, 1);
    } else {
        listLayout->setRowStretch(0, 1);
    }
    labelTotal->setText(tr("Total Log Records:%1").arg(list.size()));
}

// Asks the item on display, so a date selection is reflected here while received() still gives
// everything.
QList<securityLogRecord> PageSecurityLogs::shown() const
{
    const auto items = groupBox->findChildren<SecurityLogItem*>(QString(), Qt::FindDirectChildrenOnly);
    return items.isEmpty() ? QList<securityLogRecord>() : items.first()->records();
}

QString PageSecurityLogs::totalText() const
{
    return labelTotal->text();
}
