// Universal-switch messages of the wall panels: the bus answer, the lookup of panel and
// message, the message log rows and the settling of service messages.

#include "shell/MainWindow.h"

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstring>

namespace {

// Seconds a service message's switch state must hold before it is recorded.
constexpr int kSettleSeconds = 20;

QString formatTime(time_t value, const char* format)
{
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    localtime_r(&value, &local);
    char text[64] = {0};
    std::strftime(text, sizeof(text), format, &local);
    return QString::fromLatin1(text);
}

// Writes a new log row with status 0; the row id comes from the insert itself, 0 on failure.
int insertMessageLog(const universalSwitchMessage& message)
{
    QSqlQuery query = gl_sqlite3db.execQuery(
        "insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
        "message_log_remark,recv_time,deal_time)values(?,?,?,?,?,?,?,?)",
        {message.message_id, message.message_type, 0, message.panel_id, message.room_id, QString(""),
         formatTime(message.recv_time, "%Y-%m-%d %H:%M:%S"), QString("")});
    if (!query.isActive())
        return 0;
    const int id = query.lastInsertId().toInt();
    query.finish();
    return id;
}

} // namespace

MainWindow::MessageBarFactory MainWindow::messageBarFactory = nullptr;

void MainWindow::setMessageBarFactory(MessageBarFactory factory)
{
    messageBarFactory = factory;
}

void MainWindow::setClock(std::function<time_t()> value)
{
    clock = std::move(value);
}

time_t MainWindow::currentTime() const
{
    return clock ? clock() : time(nullptr);
}

void MainWindow::handleUniversalSwitch(const quint8* buffer, qlonglong length)
{
    // A command frame with at least the two content bytes inside what arrived.
    if (length < 27 || buffer[16] < 13 || 16 + buffer[16] > length)
        return;
    const unsigned short opcode = static_cast<unsigned short>((buffer[21] << 8) | buffer[22]);
    if (opcode != Opcode::setUniversalSwitch)
        return;
    const unsigned char switchNo = buffer[25];
    const unsigned char state = buffer[26] ? 1 : 0;
    const unsigned char answer[2] = {switchNo, state};
    gl_socket.sendCommand(13, Opcode::reply(Opcode::setUniversalSwitch), 0xFF, 0xFF, answer, 2);
    processUniversalSwitch(buffer[17], buffer[18], switchNo, state);
}

void MainWindow::processUniversalSwitch(unsigned char subnet_id, unsigned char device_id, unsigned char switch_no,
                                        unsigned char state)
{
    // One read each for the panel and the message bound to the switch (the first row of each).
    QSqlQuery panel = gl_sqlite3db.execQuery("select panel_id,room_id from tbl_panel where subnet_id=? and device_id=?",
                                             {int(subnet_id), int(device_id)});
    if (!panel.next())
        return;
    universalSwitchMessage message;
    std::memset(&message, 0, sizeof(message));
    message.recv_time = currentTime();
    message.subnet_id = subnet_id;
    message.device_id = device_id;
    message.panel_id = panel.value("panel_id").toInt();
    message.room_id = panel.value("room_id").toInt();
    panel.finish();

    QSqlQuery bound = gl_sqlite3db.execQuery(
        "select message_id,message_type from tbl_message where universal_switch_no=?", {int(switch_no)});
    if (!bound.next())
        return;
    message.universal_switch_no = switch_no;
    message.switch_state = state ? 1 : 0;
    message.message_id = bound.value("message_id").toInt();
    message.message_type = bound.value("message_type").toInt();
    bound.finish();

    if (message.message_type == 1) {
        message.message_status = 0;
        // An alarm is announced even when it could not be written (id 0): it is shown as unsaved.
        message.id = insertMessageLog(message);
        emit gl_socket.signalsAppendMessage(message);
        return;
    }

    message.message_status = message.switch_state == 0 ? 1 : 0;
    // Waiting events belong to the project they came in; another one is never written to.
    if (pendingDatabase != gl_sqlite3db.databaseName()) {
        pendingSwitchMessages.clear();
        pendingDatabase = gl_sqlite3db.databaseName();
    }
    for (universalSwitchMessage& pending : pendingSwitchMessages) {
        if (pending.subnet_id == message.subnet_id && pending.device_id == message.device_id
            && pending.universal_switch_no == message.universal_switch_no) {
            if (pending.switch_state != message.switch_state)
                pending = message;
            return;
        }
    }
    pendingSwitchMessages.append(message);
}

void MainWindow::dropPendingMessages()
{
    pendingSwitchMessages.clear();
    pendingDatabase.clear();
}

void MainWindow::slotsUniversalSwitch()
{
    if (!pendingSwitchMessages.isEmpty() && pendingDatabase != gl_sqlite3db.databaseName()) {
        dropPendingMessages();
        return;
    }
    const time_t now = currentTime();
    bool restart = true;
    while (restart) {
        restart = false;
        for (int i = 0; i < pendingSwitchMessages.size(); ++i) {
            const int age = static_cast<int>(difftime(now, pendingSwitchMessages.at(i).recv_time));
            if (age < kSettleSeconds)
                continue;
            const universalSwitchMessage message = pendingSwitchMessages.takeAt(i);
            processServiceMessage(message);
            restart = true;
            break;
        }
    }
}

void MainWindow::processServiceMessage(universalSwitchMessage message)
{
    // Today's row of this message, panel and room, if any (the first one).
    QSqlQuery day = gl_sqlite3db.execQuery(
        "select id,message_status from tbl_message_log where message_id=? and message_type=? and panel_id=? "
        "and room_id=? and recv_time like ?",
        {message.message_id, message.message_type, message.panel_id, message.room_id,
         formatTime(message.recv_time, "%Y-%m-%d") + "%"});
    if (day.next()) {
        const int id = day.value("id").toInt();
        const int status = day.value("message_status").toInt();
        day.finish();
        if (status == 0 || status == 1) {
            message.id = id;
            // Like a failed insert, a failed update is not announced as a message.
            if (gl_sqlite3db.execDML("update tbl_message_log set message_status=?,recv_time=? where id=?",
                                     {message.message_status,
                                      formatTime(message.recv_time, "%Y-%m-%d %H:%M:%S"), id}))
                emit gl_socket.signalsAppendMessage(message);
            return;
        }
    }
    if (message.switch_state > 0) {
        message.message_status = 0;
        message.id = insertMessageLog(message);
        if (message.id > 0)
            emit gl_socket.signalsAppendMessage(message);
    }
}
