/*
 * Draws a tile whose type number picks its picture, with a caption and, for room tiles, a line
 * that rotates through the room's messages of status 0. loadMessages() fills m_messages once, and
 * the message signals of gl_socket then add, replace or remove entries. After such a change
 * m_currentMessage is brought back into range, the tile is repainted and followMessages() starts
 * or stops the poll timer. paintEvent() reads that state and draws picture, message line and
 * caption in this order. Presses and deletion are only reported by signals.
 */
#include "ManagerItem.h"

#include <QDate>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialIconButton.h"
#include "shell/MessageRecordReader.h"
#include "shell/NameEliding.h"
#include "shell/PictureCache.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"
#include "store/StoreGlobals.h"

namespace {

QString withExtension(const QString& name, const QString& extension)
{
    return name.contains(extension) ? name : name + extension;
}

} // namespace

ManagerItem::ManagerItem(int type, int id, QString caption, QString iconName, bool deletable, QColor color,
                         int width, int height, QWidget* parent)
    : DynamicWidget(color, parent), m_type(type), m_id(id), m_caption(caption), m_iconName(iconName),
      m_deletable(deletable)
{
    if (deletable) {
        auto* button = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), nullptr);
        button->setColor(Qt::red);
        connect(button, &QtMaterialIconButton::clicked, this, &ManagerItem::pushButtonDelete_clicked);
        m_deleteButton = button;
        auto* grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->addWidget(button, 0, 0, Qt::AlignRight | Qt::AlignTop);
        grid->setRowStretch(1, 1);
        setLayout(grid);
    } else if (type == 1 && id > 0) {
        // Interval and connection are set before loadMessages(), since that may already start the
        // timer through followMessages().
        m_pollTimer.setInterval(3000);
        connect(&m_pollTimer, &QTimer::timeout, this, &ManagerItem::onPoll);
        loadMessages();
    }
    setFixedSize(width, height);

    connect(this, &DynamicWidget::signalsPressed, this, &ManagerItem::slotsPressed);
    connect(&gl_socket, &BroadcastSocket::signalsUpdateMessage, this, &ManagerItem::slotsUpdateMessage);
    connect(&gl_socket, &BroadcastSocket::signalsAppendMessage, this, &ManagerItem::slotsAppendMessage);
    connect(&gl_socket, &BroadcastSocket::signalsRemoveMessage, this, &ManagerItem::slotsRemoveMessage);
}

ManagerItem::~ManagerItem() = default;

void ManagerItem::setIconName(QString iconName)
{
    m_iconName = iconName;
    update();
}

void ManagerItem::setRoomName(const QString& roomName)
{
    m_roomName = roomName;
    // Marks the cached caption as out of date. shownCaption() compares only the width, so a new
    // room name alone would not be noticed.
    m_shownWidth = -1;
    update();
}

QString ManagerItem::shownCaption() const
{
    // Over a picture the caption keeps 10 pixels from each side, and ends before the delete icon.
    const bool overPicture = m_type == 1 || m_type == 2 || m_type == 9;
    int room = overPicture ? width() - 20 : width();
    // The caption starts at 10 and must end 6 pixels before the icon. With the tile 200 wide and
    // the icon's left edge at 160, room is min(180, 144) = 144, so the text ends at 154.
    if (overPicture && m_deleteButton)
        room = qMin(room, m_deleteButton->geometry().left() - 10 - 6);
    if (room != m_shownWidth) {
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
        m_shownCaption = elideRoomAddress(metrics, m_caption, m_roomName, room);
        m_shownWidth = room;
    }
    return m_shownCaption;
}

// The preview takes precedence over the stored picture on types 1, 2 and 9; a null image brings
// the stored one back.
void ManagerItem::setPreview(const QImage& picture)
{
    m_preview = picture;
    update();
}

// A running timer begins a new period of ms at once. A stopped one only keeps the value, which
// followMessages() uses when it calls start() without an argument.
void ManagerItem::setPollInterval(int ms)
{
    if (m_pollTimer.isActive())
        m_pollTimer.start(ms);
    else
        m_pollTimer.setInterval(ms);
}

// The flag is what lasts: followMessages() runs after message changes and would start the timer
// again if it were only stopped. The message on show stays.
void ManagerItem::stopRotation()
{
    m_rotationStopped = true;
    m_pollTimer.stop();
}

// Returns the index a tick would show, wrapping at the end: with three messages -1 gives 0, 0
// gives 1 and 2 gives 0. A single message gives 0, itself; an empty list gives -1.
int ManagerItem::nextMessage() const
{
    if (m_messages.isEmpty())
        return -1;
    return m_currentMessage < 0 || m_currentMessage + 1 >= m_messages.size() ? 0 : m_currentMessage + 1;
}

// Turns an index outside the list into -1. That covers nothing chosen yet (-1) and the 0 that
// clampCurrent() leaves when the list is empty.
int ManagerItem::shownMessage() const
{
    return m_currentMessage >= 0 && m_currentMessage < m_messages.size() ? m_currentMessage : -1;
}

void ManagerItem::followMessages()
{
    if (!isRoomTile())
        return;
    // The timer runs only while a tick would show another message.
    const int next = nextMessage();
    // One message not yet on show gives next 0 and shown -1, so the timer runs for one more tick;
    // once shown, both are 0 and it stops. An active timer is left to its period and not
    // restarted.
    const bool rotates = !m_rotationStopped && next >= 0 && next != shownMessage();
    if (rotates && !m_pollTimer.isActive())
        m_pollTimer.start();
    else if (!rotates && m_pollTimer.isActive())
        m_pollTimer.stop();
}

bool ManagerItem::isRoomTile() const
{
    return m_type == 1 && !m_deletable && m_id > 0;
}

void ManagerItem::loadMessages()
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Only the latest kMaxMessages are read, oldest first.
    QSqlQuery query = gl_sqlite3db.execQuery(
        "select * from (select * from tbl_message_log where message_status=? and room_id=? and recv_time like ?"
        " order by id desc limit ?) order by id",
        {0, m_id, today + "%", kMaxMessages});
    while (query.next())
        m_messages.append(readMessageRecord(query));
    query.finish();
    dropOldestMessages();
    followMessages();
}

// The oldest messages past kMaxMessages go; the one shown stays shown while it is held.
void ManagerItem::dropOldestMessages()
{
    const int over = m_messages.size() - kMaxMessages;
    if (over <= 0)
        return;
    m_messages.erase(m_messages.begin(), m_messages.begin() + over);
    // The index moves with the list: with 2 messages dropped, 5 becomes 3 and still means the same
    // message. If the shown one was itself dropped, as 1 would be, the oldest one kept takes its
    // place; -1 stays -1.
    if (m_currentMessage >= over)
        m_currentMessage -= over;
    else if (m_currentMessage >= 0)
        m_currentMessage = 0;
}

// Needed after removals: an index past the end goes back to the first message, as with 2 on a list
// cut to two entries. An index of -1 is kept.
void ManagerItem::clampCurrent()
{
    if (m_currentMessage >= m_messages.size())
        m_currentMessage = 0;
}

void ManagerItem::slotsPressed()
{
    emit signalsEdit(m_type, m_id);
    emit signalsIconEdit(m_iconName);
}

void ManagerItem::pushButtonDelete_clicked()
{
    emit signalsDelete(m_type, m_id);
}

void ManagerItem::onPoll()
{
    if (!isRoomTile())
        return;
    const int shown = shownMessage();
    m_currentMessage = nextMessage();
    // Painted again only when another message shows.
    if (shownMessage() != shown)
        update();
    followMessages();
}

void ManagerItem::slotsAppendMessage(universalSwitchMessage msg)
{
    if (!isRoomTile() || msg.room_id != m_id)
        return;
    if (msg.message_status != 0) {
        for (int i = 0; i < m_messages.size(); ++i) {
            if (m_messages.at(i).id == msg.id) {
                m_messages.removeAt(i);
                break;
            }
        }
        clampCurrent();
    } else {
        QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message_log where id=?", {msg.id});
        // Holds if the row cannot be read below: the newest message held is shown, or none (-1)
        // with an empty list.
        m_currentMessage = m_messages.size() - 1;
        if (query.next()) {
            // A row recorded again (same id) replaces the copy held, else it is added.
            const messageRecord record = readMessageRecord(query);
            // Ends at the list's size when the id is not held. That is also the place append()
            // fills, so index names the record in both cases.
            int index = 0;
            while (index < m_messages.size() && m_messages.at(index).id != record.id)
                ++index;
            if (index < m_messages.size())
                m_messages[index] = record;
            else
                m_messages.append(record);
            m_currentMessage = index;
            // Must follow the line above, because it lowers m_currentMessage along with the list;
            // with one message too many, index 10 becomes 9.
            dropOldestMessages();
        }
        query.finish();
    }
    update();
    followMessages();
}

// Types 1, 2 and 3 remove each message whose room, panel or message id equals value. For any other
// type, value is the id of a log row, and at most one entry goes.
void ManagerItem::slotsRemoveMessage(int value, int type)
{
    if (!isRoomTile())
        return;
    if (type >= 1 && type <= 3) {
        // Runs from the end, so removing an entry does not shift those still to be checked.
        for (int i = m_messages.size() - 1; i >= 0; --i) {
            const messageRecord& m = m_messages.at(i);
            const int field = type == 1 ? m.room_id : (type == 2 ? m.panel_id : m.message_id);
            if (field == value)
                m_messages.removeAt(i);
        }
    } else {
        for (int i = 0; i < m_messages.size(); ++i) {
            if (m_messages.at(i).id == value) {
                m_messages.removeAt(i);
                break;
            }
        }
    }
    clampCurrent();
    update();
    followMessages();
}

// Changes only messages already held: status 0 replaces the copy in place, any other status
// removes it. An id that is not held is not added.
void ManagerItem::slotsUpdateMessage(messageRecord _messageRecord)
{
    if (!isRoomTile() || _messageRecord.room_id != m_id)
        return;
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id == _messageRecord.id) {
            if (_messageRecord.message_status != 0)
                m_messages.removeAt(i);
            else
                m_messages[i] = _messageRecord;
            break;
        }
    }
    clampCurrent();
    update();
    followMessages();
}

QString ManagerItem::userPicturePath(const QString& fileName) const
{
    // A stored picture name is a plain file name (same rule as project names); anything
    // else is not looked up.
    return PictureCache::instance().userPicturePath(fileName);
}

namespace {

// A dark, half-transparent backing behind text drawn over a picture keeps it legible
// whatever the picture shows.
void paintTextBacking(QPainter& painter, const QRect& textBounds)
{
    if (textBounds.isEmpty())
        return;
    // The caller draws its text right after this, so its pen and brush must come back; with the
    // pen left at NoPen the text would not appear.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(textBounds.adjusted(-5, -2, 5, 2), 4, 4);
    painter.restore();
}

void drawTextOnPicture(QPainter& painter, const QRect& area, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    paintTextBacking(painter, painter.fontMetrics().boundingRect(area, flags, text));
    painter.drawText(area, flags, text);
}

} // namespace

void ManagerItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    const int x = (w - 96) / 2;
    const int y = (h - 96) / 2;
    const QRect iconRect(x, y, 96, 96);
    const QRect whole(0, 0, w, h);
    // A name containing "photo" marks a picture to be looked up by userPicturePath() on the types
    // that test this flag.
    const bool user = m_iconName.contains("photo");

    auto drawPicture = [&painter](const QRect& rect, const QString& path) { PictureCache::draw(painter, rect, path); };
    // The clip stays on the painter, so on types 1 and 9 the message line and caption are also cut
    // at the 10-pixel corners.
    auto clipRounded = [&painter, w, h]() {
        QPainterPath path;
        path.addRoundedRect(0, 0, w, h, 10, 10);
        painter.setClipPath(path);
    };
    auto drawWholePicture = [&](const QString& builtIn, const QString& extension) {
        if (!m_preview.isNull()) {
            painter.drawImage(whole, m_preview);
        } else if (user) {
            // A missing file draws nothing.
            drawPicture(whole, userPicturePath(withExtension(m_iconName, ".png")));
        } else {
            drawPicture(whole, builtIn + withExtension(m_iconName, extension));
        }
    };

    switch (m_type) {
    case 0:
        painter.setPen(QColor(31, 41, 51));
        painter.setBrush(QColor(31, 41, 51));
        painter.drawEllipse(iconRect);
        drawPicture(QRect(x + 15, y + 15, 66, 66), tr(":/myImages/png/add_new_room.png"));
        break;
    case 1:
        clipRounded();
        drawWholePicture(tr(":/myImages/jpg/room/"), ".jpg");
        break;
    case 2:
        drawWholePicture(tr(":/myImages/png/3d_view/"), ".png");
        break;
    case 3: {
        const QString name = withExtension(m_iconName, ".png");
        if (user)
            drawPicture(iconRect, userPicturePath(name));
        else
            drawPicture(iconRect, tr(":/myImages/png/message/") + name);
        break;
    }
    case 4:
        drawPicture(iconRect, tr(":/myImages/png/light/") + withExtension(m_iconName, ".png"));
        break;
    case 5:
        drawPicture(iconRect, tr(":/myImages/png/edit_room/icon-room-ac.png"));
        break;
    case 6:
        drawPicture(iconRect, tr(":/myImages/png/edit_room/icon-room-floorheat.png"));
        break;
    case 7:
        drawPicture(iconRect, tr(":/myImages/png/sensor/green/") + withExtension(m_iconName, ".png"));
        break;
    case 8:
        drawPicture(iconRect, tr(":/myImages/png/edit_room/icon-room-health-sensor.png"));
        break;
    case 9:
        clipRounded();
        drawWholePicture(tr(":/myImages/jpg/moods/"), ".jpg");
        break;
    case 10:
        drawPicture(iconRect, tr(":/myImages/png/edit_room/icon-room-water.png"));
        break;
    case 11:
        drawPicture(iconRect, tr(":/myImages/png/edit_room/icon-room-panel.png"));
        break;
    case 12:
        drawPicture(iconRect, tr(":/myImages/png/bms/") + withExtension(m_iconName, ".png"));
        break;
    default:
        break;
    }

    if (m_type == 1 && isRoomTile() && m_currentMessage >= 0 && m_currentMessage < m_messages.size())
        paintMessageLine(painter);

    // Sets brush, font and pen again, because the picture branch for type 0 and paintMessageLine()
    // leave their own behind.
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.setPen(Qt::white);
    if (m_type == 1 || m_type == 2 || m_type == 9) {
        // Over the room, room-picture and mood pictures.
        drawTextOnPicture(painter, QRect(10, 10, w - 20, h - 10), Qt::AlignLeft | Qt::AlignTop, shownCaption());
    } else {
        painter.drawText(QRect(0, h - 31, w, 30), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                         shownCaption());
    }
}

void ManagerItem::paintMessageLine(QPainter& painter)
{
    const messageRecord& m = m_messages.at(m_currentMessage);
    // One read per repaint: the definition's remark and picture.
    QSqlQuery query =
        gl_sqlite3db.execQuery("select message_remark,icon_name from tbl_message where message_id=?", {m.message_id});
    if (!query.next())
        return;
    const QString remark = query.value("message_remark").toString();
    const QString iconName = query.value("icon_name").toString();
    query.finish();
    const int w = width();
    const int h = height();
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    const QFontMetrics metrics(painter.font());
    // The picture takes 10 to 40, the text starts at 50 and leaves 10 free on the right: 140
    // pixels on a tile 200 wide.
    const QRect textArea(50, h - 31, w - 60, 30);
    const QString text = metrics.elidedText(remark, Qt::ElideRight, textArea.width());
    // One backing under the picture and the text of the line.
    const QRect textBounds = metrics.boundingRect(textArea, Qt::AlignLeft | Qt::AlignBottom, text);
    paintTextBacking(painter, QRect(10, h - 31, 30, 30).united(textBounds));
    PictureCache::draw(painter, QRect(10, h - 31, 30, 30), tr(":/myImages/png/message/") + withExtension(iconName, ".png"));
    painter.setBrush(Qt::NoBrush);
    // Type 1, which MainWindow announces at once without a settling time, is drawn in red and the
    // others in green.
    painter.setPen(m.message_type == 1 ? QColor(227, 81, 81) : QColor(171, 210, 101));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, text);
}
