#include "PageScheduleAC.h"

#include <QGridLayout>
#include <cstring>

#include "ACScheduleDlg.h"
#include "ScheduleACItem.h"
#include "ScheduleCodec.h"
#include "SchedulePageParts.h"
#include "items/DeviceItem.h"
#include "link/AirConditionerCommands.h"
#include "link/BroadcastSocket.h"
#include "link/FloorHeatCommands.h"
#include "link/Opcodes.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/RefreshingCtrl.h"

namespace {
constexpr int kBufferSize = 8192;
constexpr int kMaxTries = 10;
} // namespace

PageScheduleAC::PageScheduleAC(QString id, QString name, QWidget* parent)
    : PageScheduleAC(id, name, parent,
                     Kind{ScheduleCodec::kReadAc, ScheduleCodec::kWriteAc, "%d_%d_%d_ac_schedule", "PageScheduleAC",
                          tr("AC Schedule"), tr("Refresh AC Schedules")})
{
}

PageScheduleAC::PageScheduleAC(QString id, QString name, QWidget* parent, const Kind& kind)
    : MyDialog(id, name, parent)
    , m_kind(kind)
{
    std::memset(m_writeBlock, 0, sizeof(m_writeBlock));
    build();
    connect(&m_finishTimer, &QTimer::timeout, this, &PageScheduleAC::finishRefresh);
    connect(&m_readTimer, &QTimer::timeout, this, &PageScheduleAC::slotsGetStatus);
    connect(&m_writeTimer, &QTimer::timeout, this, &PageScheduleAC::slotsSetStatus);
    connect(pushButtonAddSchedule, &QtMaterialFlatButton::clicked, this, &PageScheduleAC::pushButtonAddSchedule_clicked);
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageScheduleAC::labelRefresh_pressed);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, &PageScheduleAC::stopRefresh);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &PageScheduleAC::dataIsComming);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleAC::slotsPageEnter);
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &PageScheduleAC::closeForProject);
}

PageScheduleAC::~PageScheduleAC()
{
    PendingCommands::instance().release(this);
}

void PageScheduleAC::build()
{
    setObjectName(m_kind.objectName);
    setWindowTitle(tr("Dialog"));

    QtMaterialLabel* labelIcon = createPageIcon(":/myImages/png/icon-rooms-timer.png", m_kind.iconTip, this);

    pushButtonAddSchedule = new QtMaterialFlatButton(QtMaterialTheme::icon("content", "add"), tr("Add Schedule"),
                                                     Material::RaisedPrimaryPreset, this);

    labelRefresh = createPageIcon(":/myImages/png/shuaxin.png", m_kind.refreshTip, this);

    refreshingCtrl = new RefreshingCtrl(this);
    refreshingCtrl->hide();

    QtMaterialCanvas* canvas = nullptr;
    groupBox = createRowBox(this, &canvas);

    layOutSchedulePage(this, refreshingCtrl, labelIcon, pushButtonAddSchedule, labelRefresh, canvas);
}

void PageScheduleAC::setTimerIntervals(int pollMs, int finishMs)
{
    m_pollMs = pollMs;
    m_finishTimer.setInterval(finishMs);
}

QList<ScheduleACItem*> PageScheduleAC::rows() const
{
    return rowsInLayout<ScheduleACItem>(groupBox, groupBox->layout());
}

void PageScheduleAC::slotsPageEnter(QString name, QString id)
{
    if (!isVisible())
        return;
    m_deviceName = name;
    const QStringList parts = id.split('-');
    bool ok = false;
    int value = parts.value(0).toInt(&ok);
    if (ok)
        m_subnet = value;
    value = parts.value(1).toInt(&ok);
    if (ok)
        m_device = value;
    value = parts.value(2).toInt(&ok);
    if (ok)
        m_channel = value;
    // Another device may hold fewer schedules than the last one.
    m_maxCount = 64;
    m_readComplete = false;
    m_list.clear();
    updatelist();
    startRefresh();
}

void PageScheduleAC::startRefresh()
{
    // A write acknowledged a moment ago is told now; the read follows it.
    if (writeConfirmed()) {
        m_readAfterWrite = true;
        endWrite();
        return;
    }
    // A write under way goes on until the device acknowledged it or it is given up; the read
    // follows it.
    if (writeRunning()) {
        m_readAfterWrite = true;
        return;
    }
    m_readAfterWrite = false;
    m_finishTimer.stop();
    refreshingCtrl->startRefresh(QString::asprintf(m_kind.keyFormat, m_subnet, m_device, m_channel));
    m_readPage = 0;
    m_pageCount = 1;
    m_unit = 0;
    m_reading.clear();
    resetExchange();
    slotsGetStatus();
    m_readTimer.start(m_pollMs);
    m_finishTimer.start(m_finishTimer.interval() > 0 ? m_finishTimer.interval() : 100);
}

void PageScheduleAC::labelRefresh_pressed()
{
    startRefresh();
}

void PageScheduleAC::requestPage()
{
    if (m_kind.readCommand == ScheduleCodec::kReadFloorHeat)
        fn_fh_getSchedule(m_subnet, m_device, m_channel - 1, m_readPage);
    else
        fn_ac_getSchedule(m_subnet, m_device, m_channel - 1, m_readPage);
}

void PageScheduleAC::slotsGetStatus()
{
    if (m_finished) {
        m_readTimer.stop();
        return;
    }
    if (m_tries < kMaxTries) {
        if (m_unitKnown)
            requestPage();
        else
            fn_ac_getTemperatureUnit(m_subnet, m_device);
        ++m_tries;
        return;
    }
    m_readTimer.stop();
    emit gl_socket.signalsInformation(QString::asprintf("%s lost connection", m_deviceName.toUtf8().constData()));
}

void PageScheduleAC::finishRefresh()
{
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    if (m_finished) {
        m_finishTimer.stop();
        refreshingCtrl->stopRefresh(true);
    } else if (m_tries >= kMaxTries && !m_readTimer.isActive()) {
        // Given up once the tick after the tenth send found no answer either (the answer to
        // that send may still come before it): the strip folds away without claiming success.
        m_finishTimer.stop();
        refreshingCtrl->stopRefresh(false);
    }
}

void PageScheduleAC::pushButtonAddSchedule_clicked()
{
    // A new entry's number comes from the device's list: without a complete read it could
    // replace an entry the device holds.
    if (!m_readComplete) {
        emit gl_socket.signalsInformation(tr("The schedules have not been read yet"));
        return;
    }
    ACScheduleDlg dlg(nullptr);
    dlg.m_unit = m_unit;
    dlg.initDlgCtrl();
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Reads go on while the dialog is open: the number is taken from the list as it is now.
    dlg.m_maxCount = m_maxCount;
    dlg.m_list = m_list;
    const int number = dlg.getScheduleNO();
    if (number < 0) {
        emit gl_socket.signalsInformation(QString::asprintf("Can not be more than %d schedules", m_maxCount));
        return;
    }
    schedule record = dlg.m_schedule;
    record.schedule_no = static_cast<unsigned char>(number);
    writeSchedule(record);
}

void PageScheduleAC::slotsACScheduleEdit(schedule _schedule)
{
    writeRowEdit(_schedule);
}

void PageScheduleAC::writeRowEdit(const schedule& record)
{
    if (writeSchedule(record))
        return;
    if (auto* row = qobject_cast<ScheduleACItem*>(sender()))
        row->revertEdit();
}

bool PageScheduleAC::writeSchedule(const schedule& record)
{
    // A write acknowledged a moment ago is told before the next one starts.
    if (writeConfirmed())
        endWrite();
    // The write under way is not dropped for another.
    if (writeRunning()) {
        emit gl_socket.signalsInformation(tr("Saving, please wait!"));
        return false;
    }
    // A read under way ends here: finished when its last page came, else unfinished.
    if (m_finishTimer.isActive()) {
        m_finishTimer.stop();
        refreshingCtrl->stopRefresh(m_finished);
    }
    m_reading.clear();
    m_readPage = 0;
    m_pageCount = 1;
    std::memset(m_writeBlock, 0, sizeof(m_writeBlock));
    ScheduleCodec::toAcBlock(record, m_kind.writeCommand, static_cast<unsigned char>(m_channel - 1), m_writeBlock);
    m_writeLength = ScheduleCodec::kAcBlockSize;
    m_writeName = m_deviceName;
    m_writeSubnet = m_subnet;
    m_writeDevice = m_device;
    m_writeChannel = m_channel;
    resetExchange();
    // Every older write to this schedule stops before this one's first frame.
    PendingCommands::instance().claim(this,
                                      {climateScheduleTarget(m_writeSubnet, m_writeDevice, m_kind.writeCommand,
                                                             m_writeChannel - 1, record.schedule_no)},
                                      [this] { endSupersededWrite(); });
    slotsSetStatus();
    m_writeTimer.start(m_pollMs);
    return true;
}

void PageScheduleAC::slotsSetStatus()
{
    if (m_finished) {
        endWrite();
        return;
    }
    if (m_tries < kMaxTries) {
        if (m_kind.writeCommand == ScheduleCodec::kWriteFloorHeat)
            fn_fh_setSchedule(m_writeSubnet, m_writeDevice, m_writeBlock, static_cast<unsigned char>(m_writeLength));
        else
            fn_ac_setSchedule(m_writeSubnet, m_writeDevice, m_writeBlock, static_cast<unsigned char>(m_writeLength));
        m_writeSent = true;
        ++m_tries;
        return;
    }
    m_writeTimer.stop();
    m_writeSent = false;
    PendingCommands::instance().release(this);
    emit gl_socket.signalsInformation(QString::asprintf("%s lost connection", m_writeName.toUtf8().constData()));
    // The page entered meanwhile still reads its device.
    if (m_readAfterWrite)
        startRefresh();
}

void PageScheduleAC::endWrite()
{
    m_writeTimer.stop();
    PendingCommands::instance().release(this);
    emit gl_socket.signalsInformation(tr("Save successfully"));
    if (m_readAfterWrite)
        startRefresh();
}

void PageScheduleAC::endSupersededWrite()
{
    if (!writeRunning())
        return;
    // The read asked meanwhile is dropped with it: the page is read again at its next entry
    // or refresh.
    m_readAfterWrite = false;
    resetExchange();
}

void PageScheduleAC::closeForProject()
{
    m_readAfterWrite = false;
    resetExchange();
    m_finishTimer.stop();
    refreshingCtrl->stopRefresh(false);
    // Nothing read of the closed project numbers a new entry.
    m_readComplete = false;
}

void PageScheduleAC::stopRefresh()
{
    m_readAfterWrite = false;
    // A write acknowledged a moment ago is told now.
    if (writeConfirmed())
        endWrite();
    // A write under way goes on until the device acknowledged it or it is given up.
    if (writeRunning())
        return;
    resetExchange();
}

void PageScheduleAC::resetExchange()
{
    PendingCommands::instance().release(this);
    m_tries = 0;
    m_unitKnown = false;
    m_finished = false;
    m_writeSent = false;
    m_readTimer.stop();
    m_writeTimer.stop();
}

void PageScheduleAC::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0)
        return;
    unsigned char buff[kBufferSize];
    std::memset(buff, 0, sizeof(buff));
    const qlonglong n = qMin<qlonglong>(recvLength, kBufferSize);
    std::memcpy(buff, recvBuff, static_cast<size_t>(n));
    // A write still takes its acknowledgement after the page was left.
    if ((!isVisible() && !writeRunning()) || !gl_socket.checkRecvBuff_0xAAAA(buff, n))
        return;
    // The content ends where the frame's length byte says, before the CRC.
    ReplyFrame reply;
    if (!ReplyFrame::parse(buff, n, reply) || !reply.has(1))
        return;
    const unsigned short opcode = reply.opcode;
    const unsigned char* c = reply.content;
    const unsigned char channel = static_cast<unsigned char>(m_channel - 1);
    const bool fromPageDevice = reply.isFrom(m_subnet, m_device);

    // Replies to reads count only while this page's read is under way: while a write waits
    // for its acknowledgement, or after the read ended, a reply (also one another controller
    // asked for) neither restarts a read nor ends one.
    const bool reading = m_readTimer.isActive() && !m_writeTimer.isActive();
    if (opcode == Opcode::reply(Opcode::readTemperatureUnit)) {
        if (!reading || !fromPageDevice)
            return;
        m_unit = c[0];
        m_unitKnown = true;
        m_tries = 0;
        if (!m_finished) {
            m_readPage = 0;
            m_pageCount = 1;
            restartTries(m_tries, m_readTimer, m_pollMs);
            requestPage();
        }
        return;
    }
    if (opcode != Opcode::extendedCommandReply)
        return;

    if (c[0] == m_kind.readCommand) {
        if (!reading || !fromPageDevice || !reply.has(8) || c[1] != channel || c[2] != ScheduleCodec::kStatusOk || c[5] != m_readPage)
            return;
        m_maxCount = c[4];
        m_pageCount = c[6];
        const int count = c[7];
        for (int k = 0; k < count; ++k) {
            const int at = 8 + ScheduleCodec::kAcEntrySize * k;
            // Entries must lie inside the content.
            if (at + ScheduleCodec::kAcEntrySize > reply.contentLength)
                break;
            const schedule s = ScheduleCodec::fromAcEntry(buff[17], buff[18], c + at);
            if (s.channel + 1 != m_channel)
                continue;
            ScheduleCodec::mergeInto(m_reading, s);
        }
        if (m_pageCount > 1 && m_readPage + 1 < m_pageCount) {
            m_tries = 0;
            if (!m_finished) {
                ++m_readPage;
                restartTries(m_tries, m_readTimer, m_pollMs);
                requestPage();
            }
            return;
        }
        m_finished = true;
        m_readTimer.stop();
        m_readComplete = true;
        m_list = m_reading;
        updatelist();
        return;
    }

    if (c[0] == m_kind.writeCommand) {
        // Only an acknowledgement of a write that has gone out counts.
        if (!m_writeSent || m_finished || !m_writeTimer.isActive())
            return;
        if (!reply.isFrom(m_writeSubnet, m_writeDevice) || !reply.has(3) || c[1] != m_writeChannel - 1
            || c[2] != ScheduleCodec::kStatusOk)
            return;
        m_finished = true;
        m_writeSent = false;
        // Acknowledged: nothing more is sent, so a newer write has nothing to end here.
        PendingCommands::instance().release(this);
        // The rows take the entry when they show the channel written.
        if (m_subnet == m_writeSubnet && m_device == m_writeDevice && m_channel == m_writeChannel) {
            const schedule written = ScheduleCodec::fromAcBlock(buff[17], buff[18], m_writeBlock);
            ScheduleCodec::applyWrite(m_list, written);
            updatelist();
        }
        // The read asked meanwhile starts now.
        if (m_readAfterWrite)
            endWrite();
    }
}

void PageScheduleAC::updatelist()
{
    QGridLayout* grid = clearRowGrid<ScheduleACItem>(qobject_cast<QGridLayout*>(groupBox->layout()), groupBox);
    for (int i = 0; i < m_list.size(); ++i) {
        ScheduleACItem* row = new ScheduleACItem(m_list.at(i), m_unit, nullptr);
        connectRow(row);
        grid->addWidget(row, i, 0);
    }
    installRowGrid(grid, m_list.size(), groupBox);
}

void PageScheduleAC::connectRow(ScheduleACItem* row)
{
    connect(row, &ScheduleACItem::signalsACScheduleEdit, this, &PageScheduleAC::slotsACScheduleEdit);
}
