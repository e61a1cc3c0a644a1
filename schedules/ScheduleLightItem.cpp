/*
 * Reads, shows, edits and writes one light's schedule entries over the broadcast socket, as a tile
 * on the schedule page. A read asks page after page, row after row, until every row bit is set; a
 * write sends its block until each row has acknowledged it, then reads the entries back through
 * the same paging code and compares bytes. Reads tick on the poll timer, writes and their
 * read-back on the write timer, and both share the row bits, try counter and finished flag, so
 * reset() must come before either starts. The "All" tile talks to no device: it hands its edited
 * entry to the other tiles by signal, and each visible one writes it to its own light.
 */
#include "ScheduleLightItem.h"

#include <QGridLayout>
#include <cstring>

#include "LightScheduleDlg.h"
#include "ScheduleACItem.h"
#include "ScheduleCodec.h"
#include "SchedulePageParts.h"
#include "items/ColorLabel.h"
#include "items/DeviceItem.h"
#include "link/BroadcastSocket.h"
#include "link/LightCommands.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialLabel.h"
#include "shell/ColorConversions.h"

namespace {

constexpr int kBufferSize = 8192;
// Stands in for a page count until the first reply gives the real one. It must exceed every page
// index, or requestNextRow() would not send even the first request.
constexpr int kPagePlaceholder = 0x7FFFFFFF;
constexpr int kMaxTries = 10;
// One period for the poll and write timers of every tile. A new value takes effect when a timer is
// next started with it.
int g_pollMs = 1000;

const char* const kLevelOn = ":/myImages/png/icon_checkbox_on.png";
const char* const kLevelOff = ":/myImages/png/icon_checkbox_off.png";

// A light entry's place: its device, channel (0-based) and number.
quint32 entryKey(int subnet, int device, int channel, int number)
{
    // One byte per part, so subnet 1, device 5, channel 2, number 3 gives 0x01050203. Both the
    // written and the read-back map use this key, which lets them be compared directly.
    return quint32(subnet & 0xFF) << 24 | quint32(device & 0xFF) << 16 | quint32(channel & 0xFF) << 8
        | quint32(number & 0xFF);
}

QColor hsbColor(const schedule& s)
{
    unsigned char r = 0, g = 0, b = 0;
    // The state is scaled by 1.2 before conversion: a state of 50 is passed as 60.0.
    HSL2RGB(s.hue, s.saturation, float(s.state * 120 / 100.0), &r, &g, &b);
    return QColor(r, g, b);
}

} // namespace

void ScheduleLightItem::setPollInterval(int ms)
{
    g_pollMs = ms;
}

ScheduleLightItem::ScheduleLightItem(light _light, bool all, QWidget* parent)
    : DynamicWidget(QColor(0x3D, 0x53, 0x66), parent)
    , m_light(_light)
    , m_all(all)
{
    // Entries of the "All" tile carry only a number; their address stays zero because they belong
    // to no device.
    if (m_all) {
        for (int n = 0; n < 4; ++n) {
            schedule s{};
            s.schedule_no = static_cast<unsigned char>(n);
            m_entries << s;
        }
    } else if (m_light.light_type == 2) {
        // A type 2 light has up to four rows, each with its own subnet, device and channel. Rows
        // without a full address get no entries, and later lookups for them return -1.
        for (int k = 0; k < 4; ++k) {
            if (m_light.subnet_id[k] <= 0 || m_light.device_id[k] <= 0 || m_light.channel[k] <= 0)
                continue;
            // Two rows may name the same channel. They then share one set of four entries, as
            // rowRecord() would find only the first set anyway.
            bool known = false;
            for (const schedule& s : m_entries) {
                if (s.subnet_id == m_light.subnet_id[k] && s.device_id == m_light.device_id[k]
                    && s.channel == m_light.channel[k] - 1)
                    known = true;
            }
            if (known)
                continue;
            for (int n = 0; n < 4; ++n) {
                schedule s{};
                s.subnet_id = static_cast<unsigned char>(m_light.subnet_id[k]);
                s.device_id = static_cast<unsigned char>(m_light.device_id[k]);
                // The light record counts channels from 1, schedule entries from 0: channel 3 of
                // the light is stored as 2.
                s.channel = static_cast<unsigned char>(m_light.channel[k] - 1);
                s.schedule_no = static_cast<unsigned char>(n);
                m_entries << s;
            }
        }
    } else {
        for (int n = 0; n < 4; ++n) {
            schedule s{};
            s.subnet_id = static_cast<unsigned char>(m_light.subnet_id[0]);
            s.device_id = static_cast<unsigned char>(m_light.device_id[0]);
            s.channel = static_cast<unsigned char>(m_light.channel[0] - 1);
            s.schedule_no = static_cast<unsigned char>(n);
            m_entries << s;
        }
    }
    for (int k = 0; k < 4; ++k) {
        m_pageCount[k] = kPagePlaceholder;
        m_pageIndex[k] = 0;
    }

    checkBoxTitle = new QtMaterialCheckBox(this);
    const QString title = m_all ? tr("All") : QString::fromUtf8(m_light.light_remark);
    checkBoxTitle->setText(checkBoxTitle->fontMetrics().elidedText(title, Qt::ElideRight, 200));
    // Shows the entry's enabled flag; the tile takes the presses. A disabled box would draw
    // no mark at all.
    checkBoxTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    checkBoxTitle->setFocusPolicy(Qt::NoFocus);
    labelTime = new QtMaterialLabel(tr("00:00"), Material::FontH5, this);
    labelRepeat = new QtMaterialLabel("Repeat:", this);

    const int type = m_all ? 0 : m_light.light_type;
    QWidget* levelWidget = nullptr;
    // Types 2 and 6 show their level as a coloured dot, the others as a label, so one of labelDot
    // and labelLevel stays null and must be checked before use.
    if (type == 6 || type == 2) {
        labelDot = new ColorLabel(this);
        setDot(QColor(0, 0, 0));
        levelWidget = labelDot;
    } else {
        labelLevel = new QtMaterialLabel(type == 1 ? QString("0%") : QString(), this);
        // Only type 1 shows a percentage; the remaining label types show an on or off picture
        // scaled to this fixed size.
        if (type != 1) {
            labelLevel->setFixedSize(64, 36);
            labelLevel->setScaledContents(true);
            labelLevel->setPixmap(QPixmap(kLevelOff));
        }
        levelWidget = labelLevel;
    }

    QGridLayout* top = new QGridLayout;
    top->setSpacing(20);
    top->addWidget(checkBoxTitle, 0, 0);
    top->addWidget(labelTime, 0, 1, Qt::AlignRight);
    top->setRowStretch(1, 1);
    QGridLayout* bottom = new QGridLayout;
    bottom->setSpacing(20);
    bottom->addWidget(labelRepeat, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    bottom->addWidget(levelWidget, 0, 1, Qt::AlignRight | Qt::AlignTop);
    bottom->setRowStretch(0, 1);
    QGridLayout* grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addLayout(top, 0, 0);
    grid->addLayout(bottom, 1, 0, Qt::AlignTop);
    grid->setRowStretch(1, 1);
    setFixedHeight(220);

    connect(this, &DynamicWidget::signalsPressed, this, &ScheduleLightItem::slotsPressed);
    connect(&m_pollTimer, &QTimer::timeout, this, &ScheduleLightItem::slotsGetStatus);
    connect(&m_writeTimer, &QTimer::timeout, this, &ScheduleLightItem::slotsSetStatus);
    // The timer repeats by default; startRefresh() stops it at its first timeout, so the delay
    // runs once.
    connect(&m_startTimer, &QTimer::timeout, this, &ScheduleLightItem::startRefresh);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, &ScheduleLightItem::stopRefresh);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &ScheduleLightItem::dataIsComming);
    connect(&gl_socket, &BroadcastSocket::signalsScheduleStatus, this, &ScheduleLightItem::slotsScheduleStatus);
    connect(&gl_socket, &BroadcastSocket::signalsScheduleChanged, this, &ScheduleLightItem::slotsScheduleChanged);
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &ScheduleLightItem::closeForProject);
}

ScheduleLightItem::~ScheduleLightItem()
{
    // The claim made by startWrite() holds a callback on this tile, so it has to be given up
    // before the tile is gone.
    PendingCommands::instance().release(this);
}

// Compares the 0-based channel of the entry plus one with the 1-based channel of the light, and
// returns the first match. Callers must handle -1, which is normal for a row without an address.
int ScheduleLightItem::rowRecord(const QList<schedule>& list, const light& l, int k, int n)
{
    for (int i = 0; i < list.size(); ++i) {
        const schedule& s = list.at(i);
        if (s.subnet_id == l.subnet_id[k] && s.device_id == l.device_id[k] && int(s.channel) + 1 == l.channel[k]
            && s.schedule_no == n)
            return i;
    }
    return -1;
}

bool ScheduleLightItem::hasWhiteRow() const
{
    return m_light.subnet_id[3] > 0 && m_light.device_id[3] > 0;
}

void ScheduleLightItem::resetRows()
{
    // Bit k is set once row k is complete: all its pages read, or its write acknowledged. 0x0F
    // therefore means done, and presetting bit 3 lets a light with three rows reach it.
    m_rowBits = 0;
    for (int k = 0; k < 4; ++k) {
        m_pageIndex[k] = 0;
        m_pageCount[k] = kPagePlaceholder;
    }
    // A colour light without a white row has nothing to wait for there.
    if (m_light.light_type == 2 && m_light.subnet_id[3] <= 0)
        m_rowBits |= 0x08;
}

// Ends any read or write without a notice and clears the progress of both. The entries stay, and
// so does m_readAfterWrite: a read asked during an older write is still owed after a new write
// begins.
void ScheduleLightItem::reset()
{
    PendingCommands::instance().release(this);
    resetRows();
    m_sentRows = 0;
    m_finished = false;
    m_tries = 0;
    m_readingBack = false;
    m_written.clear();
    m_readBack.clear();
    m_pollTimer.stop();
    m_writeTimer.stop();
    m_startTimer.stop();
}

void ScheduleLightItem::getStatus(int delayMs)
{
    // There is nothing to read for the "All" tile, so it counts as done at once and status() does
    // not hold up a caller.
    if (m_all) {
        m_finished = true;
        return;
    }
    if (m_closed)
        return;
    // A write the light confirmed a moment ago is told now.
    if (writeConfirmed() && endWrite())
        return;
    // A write under way goes on until the light confirmed it; the read follows it.
    if (writeRunning()) {
        // Reading now would reset the shared counters and row bits and so break off the write. The
        // read-back at the end of the write serves as this read.
        m_readAfterWrite = true;
        return;
    }
    reset();
    if (delayMs > 0) {
        m_startTimer.start(delayMs);
    } else {
        // The first request goes out at once; the timer only gives the repeats.
        slotsGetStatus();
        m_pollTimer.start(g_pollMs);
    }
}

bool ScheduleLightItem::status() const
{
    // The tenth send of a read or write may still be answered: the tile has given up only once
    // the tick after it stopped the exchange.
    return m_finished || (m_tries > 9 && !m_pollTimer.isActive() && !m_writeTimer.isActive());
}

void ScheduleLightItem::startRefresh()
{
    if (m_startTimer.isActive())
        m_startTimer.stop();
    if (m_closed)
        return;
    // The counters are not reset here, as getStatus() did that before it started the delay.
    slotsGetStatus();
    m_pollTimer.start(g_pollMs);
}

void ScheduleLightItem::stopRefresh()
{
    // The page no longer waits for the read, so the end of the write need not serve it.
    m_readAfterWrite = false;
    // A confirmed write is told now; a retired tile goes with it.
    if (writeConfirmed() && endWrite())
        return;
    // A write under way goes on until the light confirmed it or it is given up.
    if (writeRunning())
        return;
    reset();
}

void ScheduleLightItem::restartReadTries()
{
    // A read-back runs on the write timer, and readRunning() and writeRunning() both look there,
    // so that is the timer to restart; the poll timer belongs to plain reads.
    restartTries(m_tries, m_readingBack ? m_writeTimer : m_pollTimer, g_pollMs);
}

void ScheduleLightItem::requestNextRow()
{
    // The row is chosen afresh on each call, so the same call repeats an unanswered request or
    // moves on once readReply() has advanced the page or set the row bit. A row of -1 sends
    // nothing.
    const int k = nextReadRow();
    if (k >= 0 && m_pageIndex[k] < m_pageCount[k])
        fn_light_getSchedule(m_light.subnet_id[k], m_light.device_id[k], m_pageIndex[k]);
}

int ScheduleLightItem::nextReadRow() const
{
    // Lights of other types have a single row and do not use the row bits for reading.
    if (m_light.light_type != 2)
        return 0;
    for (int k = 0; k < 4; ++k) {
        if (m_rowBits & (1 << k))
            continue;
        if (k == 3 && !hasWhiteRow())
            return -1;
        return k;
    }
    return -1;
}

void ScheduleLightItem::slotsGetStatus()
{
    // The reply handler sets only the flag; the poll timer is stopped here, on the tick that
    // follows.
    if (m_finished || m_closed) {
        m_pollTimer.stop();
        return;
    }
    // Ten sends are allowed. At 1000 ms an unanswered read sends at 0 to 9 seconds and gives up on
    // the tick at 10 seconds.
    if (m_tries > 9) {
        m_pollTimer.stop();
        emit gl_socket.signalsInformation(QString::asprintf("%s lost connection", m_light.light_remark));
        return;
    }
    requestNextRow();
    ++m_tries;
}

void ScheduleLightItem::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    // A write still takes its acknowledgement after the page was left.
    if (m_all || m_closed || !recvBuff || recvLength <= 0 || (!isVisible() && !writeRunning()))
        return;
    // The frame is checked and parsed in a zeroed copy, so fixed offsets past the end of a short
    // frame read 0 and not memory beyond what was received. Longer input is cut at the buffer
    // size.
    unsigned char buff[kBufferSize];
    std::memset(buff, 0, sizeof(buff));
    const qlonglong n = qMin<qlonglong>(recvLength, kBufferSize);
    std::memcpy(buff, recvBuff, static_cast<size_t>(n));
    // The content ends where the frame's length byte says, before the CRC.
    ReplyFrame reply;
    // The content starts at byte 25. Three bytes of it, up to the status at 27, are enough for an
    // acknowledgement; a read reply needs eight, up to the entry count at 32.
    if (!gl_socket.checkRecvBuff_0xAAAA(buff, n) || !ReplyFrame::parse(buff, n, reply) || !reply.has(3)
        || buff[21] != 0x20 || buff[22] != 0x25)
        return;
    if (buff[25] == ScheduleCodec::kWriteLight) {
        acknowledgement(buff);
    } else if (buff[25] == ScheduleCodec::kReadLight && reply.has(8) && readRunning()) {
        // A read reply is no answer to a write; one that comes after its read ended or gave up
        // changes nothing and asks nothing.
        readReply(buff, 25 + reply.contentLength);
    }
}

// Uses bytes 17 and 18 for the sender's subnet and device, 30 for the page, 31 for the page count
// and 32 for the entry count; entries of a fixed size per light type start at 33. Each entry
// begins with its 0-based channel and its schedule number.
void ScheduleLightItem::readReply(const unsigned char* buff, qlonglong end)
{
    const int entrySize = ScheduleCodec::lightEntrySize(m_light.light_type);
    const int count = buff[32];
    auto takeEntries = [&](int k) {
        for (int e = 0; e < count; ++e) {
            const int at = 33 + entrySize * e;
            // The count comes from the device, so it is not relied on alone: an entry that would
            // run past the content ends the loop.
            if (at + entrySize > end)
                break;
            const unsigned char* p = buff + at;
            // A device replies for its other channels too; their entries are passed over.
            if (int(p[0]) + 1 != m_light.channel[k])
                continue;
            const int index = rowRecord(m_entries, m_light, k, p[1]);
            if (index < 0)
                continue;
            const schedule s = ScheduleCodec::fromLightEntry(static_cast<unsigned char>(m_light.subnet_id[k]),
                                                             static_cast<unsigned char>(m_light.device_id[k]),
                                                             m_light.light_type, p);
            m_entries[index] = s;
            if (m_light.light_type == 6) {
                m_light.brightness[0] = s.state;
                m_light.brightness[1] = s.hue;
                m_light.brightness[2] = s.saturation;
            } else if (m_light.light_type == 2) {
                m_light.brightness[k] = s.state;
            }
        }
    };
    auto fromRow = [&](int k) {
        // The page must be the one being waited for. A repeated reply to an earlier page is thus
        // ignored and cannot advance the index twice.
        return buff[17] == m_light.subnet_id[k] && buff[18] == m_light.device_id[k] && buff[26] == 0xFF
            && buff[27] == ScheduleCodec::kStatusOk && buff[30] == m_pageIndex[k];
    };

    if (m_light.light_type != 2) {
        if (!fromRow(0))
            return;
        // The raw bytes are collected before the page index moves on or the read-back is closed,
        // so the last page is part of the comparison.
        if (m_readingBack)
            takeReadBack(buff, end);
        m_pageCount[0] = buff[31];
        takeEntries(0);
        // With a count of 3, pages 0 and 1 lead to another request and page 2 completes the read,
        // as 3 > 3 fails. A count of 0 or 1 completes it at once.
        if (m_pageCount[0] > 1 && m_pageCount[0] > m_pageIndex[0] + 1) {
            m_tries = 0;
            if (!m_finished) {
                ++m_pageIndex[0];
                restartReadTries();
                requestNextRow();
            }
        } else if (m_readingBack) {
            endReadBack();
        } else {
            m_finished = true;
            updateStatus();
        }
        return;
    }

    // Only replies from the light's own rows count as progress.
    bool taken = false;
    // Rows on the same device that wait for the same page are all served by one reply. If rows 0
    // to 2 share a device with a single page, one frame sets bits 0 to 2.
    for (int k = 0; k < 4; ++k) {
        if (k == 3 && m_light.subnet_id[3] <= 0)
            continue;
        if ((m_rowBits & (1 << k)) || !fromRow(k))
            continue;
        taken = true;
        m_pageCount[k] = buff[31];
        takeEntries(k);
        if (m_pageCount[k] > 1 && m_pageCount[k] > m_pageIndex[k] + 1)
            ++m_pageIndex[k];
        else
            m_rowBits |= static_cast<quint8>(1 << k);
    }
    if (!taken)
        return;
    // Called once per reply, not once per row, because its keys come from the address in the
    // frame.
    if (m_readingBack)
        takeReadBack(buff, end);
    if ((m_rowBits & 0x0F) == 0x0F) {
        if (m_readingBack) {
            endReadBack();
            return;
        }
        m_finished = true;
        m_tries = 0;
        updateStatus();
        return;
    }
    // Shows the rows read so far while the others are still awaited.
    updateStatus();
    if (m_finished)
        return;
    // Progress gives the next page or row its own ten sends, so a light with many pages is not
    // given up for their number.
    restartReadTries();
    requestNextRow();
}

void ScheduleLightItem::takeReadBack(const unsigned char* buff, qlonglong end)
{
    const int size = ScheduleCodec::lightEntrySize(m_light.light_type);
    for (int e = 0; e < buff[32]; ++e) {
        const int at = 33 + size * e;
        if (at + size > end)
            break;
        const quint32 key = entryKey(buff[17], buff[18], buff[at], buff[at + 1]);
        // Entries that the write did not send are left out; otherwise the two maps could not be
        // equal even when the light holds what was written.
        if (m_written.contains(key))
            m_readBack.insert(key, QByteArray(reinterpret_cast<const char*>(buff + at), size));
    }
}

// The block has a four-byte header with the entry count in byte 3. If entries were 12 bytes long,
// two of them would need a block of 28 bytes; one that does not fit is left out. Repeated sends
// replace their keys and do not add to the map.
void ScheduleLightItem::expectBlock(int subnet, int device, const QByteArray& block)
{
    const int size = ScheduleCodec::lightEntrySize(m_light.light_type);
    const int count = block.size() > 3 ? quint8(block.at(3)) : 0;
    for (int e = 0; e < count && 4 + size * (e + 1) <= block.size(); ++e) {
        const QByteArray entry = block.mid(4 + size * e, size);
        m_written.insert(entryKey(subnet, device, quint8(entry.at(0)), quint8(entry.at(1))), entry);
    }
}

void ScheduleLightItem::startReadBack()
{
    // The write timer keeps running, so writeRunning() stays true and a new read still waits.
    // resetRows() turns the row bits from "acknowledged" back to "not yet read", while m_written
    // stays for the comparison.
    m_readingBack = true;
    m_readBack.clear();
    resetRows();
    restartTries(m_tries, m_writeTimer, g_pollMs);
    requestNextRow();
}

void ScheduleLightItem::endReadBack()
{
    m_readingBack = false;
    // Two empty maps would compare equal, so a write that sent nothing must not count as held.
    m_saveHeld = !m_written.isEmpty() && m_readBack == m_written;
    // With the write timer still active this flag makes writeConfirmed() true, and the next tick
    // gives the notice through endWrite().
    m_finished = true;
    m_tries = 0;
    // Over: a newer write has nothing to end here.
    PendingCommands::instance().release(this);
    updateStatus();
    // The read asked while the write ran is the one just made.
    if (m_readAfterWrite) {
        m_readAfterWrite = false;
        // Gives the notice now and stops the write timer, so the tile is idle as soon as the
        // awaited read is done.
        endWrite();
    }
}

// Byte 26 is 0x00 here and 0xFF in a read reply. Once the read-back has begun, further
// acknowledgements from repeated sends are ignored, as they would disturb its row bits.
void ScheduleLightItem::acknowledgement(const unsigned char* buff)
{
    if (!writeRunning() || m_readingBack || buff[26] != 0x00 || buff[27] != ScheduleCodec::kStatusOk)
        return;
    // A row this write has not sent to yet cannot have confirmed it: such an acknowledgement
    // answers an older write.
    if (m_light.light_type != 2) {
        if (buff[17] != m_light.subnet_id[0] || buff[18] != m_light.device_id[0] || !(m_sentRows & 0x01))
            return;
    } else {
        bool taken = false;
        for (int k = 0; k < 4; ++k) {
            if (k == 3 && m_light.subnet_id[3] <= 0)
                continue;
            // One block may cover several rows of a device, so one acknowledgement sets the bit of
            // each row already sent there.
            if (buff[17] == m_light.subnet_id[k] && buff[18] == m_light.device_id[k] && (m_sentRows & (1 << k))) {
                m_rowBits |= static_cast<quint8>(1 << k);
                taken = true;
            }
        }
        if (!taken)
            return;
        // The rows still open get a full count of tries; their block goes out on the next tick of
        // the write timer.
        m_tries = 0;
        if ((m_rowBits & 0x0F) != 0x0F)
            return;
    }
    // An acknowledgement names no schedule and may answer an older write: the light is asked
    // what it holds.
    startReadBack();
}

void ScheduleLightItem::retire()
{
    m_readAfterWrite = false;
    hide();
    // Done while m_retired is still false, so endWrite() only gives the notice and the deletion is
    // asked for once, below.
    if (writeConfirmed())
        endWrite();
    if (!writeRunning()) {
        deleteLater();
        return;
    }
    m_retired = true;
    // Without a parent the tile is not deleted along with the page. From here whichever way the
    // write ends must call deleteLater(), as no one else owns the tile.
    setParent(nullptr);
}

// Returns true when the tile is about to be deleted, so that the caller starts no new exchange on
// it.
bool ScheduleLightItem::endWrite()
{
    m_writeTimer.stop();
    PendingCommands::instance().release(this);
    emit gl_socket.signalsInformation(m_saveHeld ? tr("Save successfully") : tr("Save failed"));
    if (m_retired) {
        deleteLater();
        return true;
    }
    return false;
}

QVector<CommandTarget> ScheduleLightItem::writeTargets() const
{
    QVector<CommandTarget> targets;
    const int rows = m_light.light_type == 2 ? (hasWhiteRow() ? 4 : 3) : 1;
    for (int k = 0; k < rows; ++k) {
        const CommandTarget t =
            lightScheduleTarget(m_light.subnet_id[k], m_light.device_id[k], m_light.channel[k], m_writeNo);
        // Rows that share subnet, device and channel lead to the same target, which is claimed
        // once.
        if (!targets.contains(t))
            targets << t;
    }
    return targets;
}

// Called back through the claim when another write takes over one of this tile's schedules. The
// timer is stopped before the finished flag is set; the other way round the tile would look like a
// confirmed write and getStatus() would announce a save.
void ScheduleLightItem::endSupersededWrite()
{
    if (!writeRunning())
        return;
    m_writeTimer.stop();
    // Over for this tile: status() reports it done, and no later acknowledgement counts.
    m_finished = true;
    m_readingBack = false;
    if (m_retired) {
        deleteLater();
        return;
    }
    // The read asked meanwhile starts from the event loop: nothing goes out before the newer
    // write's first frame, nor while a project closes.
    if (m_readAfterWrite) {
        m_readAfterWrite = false;
        getStatus(1);
    }
}

void ScheduleLightItem::closeForProject()
{
    m_closed = true;
    m_readAfterWrite = false;
    reset();
    // Set after reset(), which clears it, so that status() reports the closed tile as done.
    m_finished = true;
    if (m_retired)
        deleteLater();
}

void ScheduleLightItem::startWrite()
{
    if (m_closed)
        return;
    // A write the light confirmed a moment ago is told before the next one starts.
    if (writeConfirmed())
        endWrite();
    // Must come before claim(), because reset() releases whatever claim this tile holds.
    reset();
    // The number is fixed for the whole write: every repeat and the claim use it even if another
    // schedule is shown meanwhile.
    m_writeNo = m_scheduleNo;
    // Every older write to these schedules stops before this one's first frame.
    PendingCommands::instance().claim(this, writeTargets(), [this] { endSupersededWrite(); });
    slotsSetStatus();
    m_writeTimer.start(g_pollMs);
}

// One tick of a write. It ends a confirmed write, gives up after ten tries, repeats a read-back
// request, or sends the block for the first row not yet acknowledged.
void ScheduleLightItem::slotsSetStatus()
{
    if (m_closed) {
        m_writeTimer.stop();
        return;
    }
    if (m_finished) {
        endWrite();
        return;
    }
    if (m_tries > 9) {
        m_writeTimer.stop();
        PendingCommands::instance().release(this);
        m_readAfterWrite = false;
        // A write confirmed but not read back is not known to be held.
        emit gl_socket.signalsInformation(m_readingBack
                                              ? tr("Save failed")
                                              : QString::asprintf("%s lost connection", m_light.light_remark));
        m_readingBack = false;
        if (m_retired)
            deleteLater();
        return;
    }
    if (m_readingBack) {
        requestNextRow();
        ++m_tries;
        return;
    }
    const int type = m_light.light_type;
    // With no entry for row 0 nothing is sent, but the tries still count, so the write ends by
    // giving up.
    const int r0 = rowRecord(m_entries, m_light, 0, m_writeNo);
    if (type != 2) {
        if (r0 >= 0) {
            QByteArray block = ScheduleCodec::toLightBlock(m_entries.at(r0), type);
            fn_light_setSchedule(m_light.subnet_id[0], m_light.device_id[0],
                                 reinterpret_cast<unsigned char*>(block.data()), block.size());
            expectBlock(m_light.subnet_id[0], m_light.device_id[0], block);
            m_sentRows |= 0x01;
        }
    } else if (r0 >= 0) {
        // All rows of a colour light are written with the settings of row 0's entry; only channel
        // and level differ per row.
        const schedule first = m_entries.at(r0);
        int level[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int index = rowRecord(m_entries, m_light, k, m_writeNo);
            if (index >= 0 && (k < 3 || m_light.subnet_id[3] > 0))
                level[k] = m_entries.at(index).state;
        }
        const int rowCount = hasWhiteRow() ? 4 : 3;
        // The first row without an acknowledgement decides which device is addressed on this tick.
        int pick = -1;
        for (int k = 0; k < 4; ++k) {
            if (!(m_rowBits & (1 << k))) {
                pick = k;
                break;
            }
        }
        QList<int> group;
        // Later rows on the same device join the block. With rows 0 and 2 on one device and row 1
        // on another, the first block holds rows 0 and 2; once it is acknowledged, row 1 is picked
        // and sent alone.
        if (pick >= 0 && pick <= 2) {
            for (int k = pick; k < rowCount; ++k) {
                if (m_light.subnet_id[k] == m_light.subnet_id[pick] && m_light.device_id[k] == m_light.device_id[pick]
                    && (pick != 2 || k >= 2))
                    group << k;
            }
        } else if (pick == 3 && hasWhiteRow()) {
            group << 3;
        }
        if (!group.isEmpty()) {
            QByteArray block;
            // The four header bytes end with the entry count, which expectBlock() reads back at
            // index 3.
            block.append(char(ScheduleCodec::kWriteLight)).append(char(0x00)).append(char(0x01));
            block.append(char(group.size()));
            for (int k : group)
                block.append(ScheduleCodec::lightGroupEntry(first, static_cast<unsigned char>(m_light.channel[k] - 1),
                                                            static_cast<unsigned char>(level[k])));
            fn_light_setSchedule(m_light.subnet_id[pick], m_light.device_id[pick],
                                 reinterpret_cast<unsigned char*>(block.data()), block.size());
            expectBlock(m_light.subnet_id[pick], m_light.device_id[pick], block);
            for (int k : group)
                m_sentRows |= static_cast<quint8>(1 << k);
        }
    }
    ++m_tries;
}

void ScheduleLightItem::slotsPressed()
{
    if (m_closed)
        return;
    // The dialog works on copies, so cancelling leaves the tile as it was; accepting replaces the
    // light record and all entries at once.
    LightScheduleDlg dlg(m_light, nullptr);
    dlg.m_entries = m_entries;
    dlg.m_scheduleNo = m_scheduleNo;
    dlg.m_all = m_all;
    dlg.initDlgCtrl();
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_light = dlg.m_light;
    m_entries = dlg.m_entries;
    updateStatus();
    if (m_all) {
        for (const schedule& s : m_entries) {
            if (s.schedule_no == m_scheduleNo) {
                // The visible tiles take this entry in slotsScheduleStatus() and each starts its
                // own write.
                emit gl_socket.signalsScheduleStatus(s);
                break;
            }
        }
        return;
    }
    startWrite();
}

// Copies settings by byte offset, so it depends on the layout of the schedule struct and must
// change with it. Bytes 0 to 3 are left alone; byte 10 is the state, 12 the hue and 13 the
// saturation.
void ScheduleLightItem::slotsScheduleStatus(schedule _schedule)
{
    if (m_all || !isVisible())
        return;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(&_schedule);
    if (m_light.light_type == 2) {
        for (int k = 0; k < 4; ++k) {
            if (k == 3 && m_light.subnet_id[3] <= 0)
                continue;
            const int index = rowRecord(m_entries, m_light, k, m_scheduleNo);
            if (index < 0)
                continue;
            unsigned char* r = reinterpret_cast<unsigned char*>(&m_entries[index]);
            // Rows 0 to 2 keep their own level, so the light keeps its colour when the common
            // settings arrive; the fourth row takes the incoming level.
            const unsigned char own = r[10];
            std::memcpy(r + 4, in + 4, 10);
            if (k < 3) {
                r[10] = own;
            } else {
                m_light.brightness[3] = r[10];
            }
        }
    } else {
        const int index = rowRecord(m_entries, m_light, 0, m_scheduleNo);
        if (index >= 0) {
            unsigned char* r = reinterpret_cast<unsigned char*>(&m_entries[index]);
            if (m_light.light_type == 6) {
                // Eight bytes cover offsets 4 to 11: the state is taken over, while hue and
                // saturation at 12 and 13 stay the light's own.
                std::memcpy(r + 4, in + 4, 8);
                m_light.brightness[0] = r[10];
                m_light.brightness[1] = r[12];
                m_light.brightness[2] = r[13];
            } else {
                std::memcpy(r + 4, in + 4, 10);
            }
        }
    }
    updateStatus();
    startWrite();
}

// Changes only what is shown and sends nothing. The brightness values follow the chosen entry, as
// the light record is what the dialog is opened with.
void ScheduleLightItem::slotsScheduleChanged(int schedule_no)
{
    if (!isVisible())
        return;
    m_scheduleNo = schedule_no;
    if (!m_all && m_light.light_type == 2) {
        for (int k = 0; k < 4; ++k) {
            if (k == 3 && m_light.subnet_id[3] <= 0)
                continue;
            const int index = rowRecord(m_entries, m_light, k, m_scheduleNo);
            if (index >= 0)
                m_light.brightness[k] = m_entries.at(index).state;
        }
    } else if (!m_all && m_light.light_type == 6) {
        const int index = rowRecord(m_entries, m_light, 0, m_scheduleNo);
        if (index >= 0) {
            m_light.brightness[0] = m_entries.at(index).state;
            m_light.brightness[1] = m_entries.at(index).hue;
            m_light.brightness[2] = m_entries.at(index).saturation;
        }
    }
    updateStatus();
}

void ScheduleLightItem::setDot(const QColor& color)
{
    m_dotColor = color;
    if (labelDot)
        labelDot->setBackgroundColor(color);
}

void ScheduleLightItem::updateStatus()
{
    const int type = m_all ? 0 : m_light.light_type;
    int index = -1;
    if (m_all) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).schedule_no == m_scheduleNo) {
                index = i;
                break;
            }
        }
    } else {
        index = rowRecord(m_entries, m_light, 0, m_scheduleNo);
    }
    if (type == 2) {
        int rgb[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int i = rowRecord(m_entries, m_light, k, m_scheduleNo);
            // Percent becomes 0 to 255: 50 gives 127. A state of 120 would give 306, which
            // qBound() below cuts to 255.
            if (i >= 0)
                rgb[k] = m_entries.at(i).state * 255 / 100;
        }
        setDot(QColor(qBound(0, rgb[0], 255), qBound(0, rgb[1], 255), qBound(0, rgb[2], 255)));
    }
    // Without an entry for the chosen number the earlier time and repeat texts stay; the dot of a
    // type 2 light is already updated by then.
    if (index < 0)
        return;
    const schedule& s = m_entries.at(index);
    // Bit 7 of the action is the enabled flag; type 6 is shown as enabled whatever the bit says.
    checkBoxTitle->setChecked(type == 6 || (s.action & 0x80));
    const int minutes = ScheduleCodec::minutes(s);
    // 390 minutes are shown as 06:30. For sunrise (time type 2) and sunset (3) the relation picks
    // the wording: 3 is after, 2 is before, anything else is at the point itself.
    const int hh = minutes / 60;
    const int mm = minutes % 60;
    const char* format = "Time At Point %02d:%02d";
    if (s.time_type == 2)
        format = s.time_relation == 3 ? "Sunrise After %02d:%02d"
                                      : (s.time_relation == 2 ? "Sunrise Before %02d:%02d" : "Sunrise At Point %02d:%02d");
    else if (s.time_type == 3)
        format = s.time_relation == 3 ? "Sunset After %02d:%02d"
                                      : (s.time_relation == 2 ? "Sunset Before %02d:%02d" : "Sunset At Point %02d:%02d");
    labelTime->setText(QString::asprintf(format, hh, mm));
    labelRepeat->setText(ScheduleACItem::repeatText(s.week_days));
    if (type == 1) {
        labelLevel->setText(QString::asprintf("%d%%", s.state));
    } else if (type == 6) {
        setDot(hsbColor(s));
    } else if (type != 2) {
        // Any state other than 0 counts as on for the types shown with a picture.
        m_levelOn = s.state != 0;
        labelLevel->setPixmap(QPixmap(m_levelOn ? kLevelOn : kLevelOff));
    }
}

QString ScheduleLightItem::timeText() const
{
    return labelTime->text();
}

QString ScheduleLightItem::repeatText() const
{
    return labelRepeat->text();
}

QString ScheduleLightItem::levelText() const
{
    // Types 2 and 6 have no level label, so the text is empty for them.
    return labelLevel ? labelLevel->text() : QString();
}

bool ScheduleLightItem::enabledShown() const
{
    return checkBoxTitle->isChecked();
}
