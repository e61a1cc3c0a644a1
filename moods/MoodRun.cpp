/*
 * Turns a stored mood into a list of send steps and queues them as one paced block. start() reads
 * the lights, climate units and free commands through buildSteps, so the values sent are those
 * stored when the run began. Most steps pass through newestFor, which drops a frame if its target
 * has been claimed by a newer command by the time its turn comes. The running flag is set in
 * start() and cleared by the last queued step or by the closing of the project; until then further
 * starts are refused.
 */
#include "moods/MoodRun.h"

#include <QPointer>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>
#include <memory>

#include "link/AirConditionerCommands.h"
#include "link/BroadcastSocket.h"
#include "link/FloorHeatCommands.h"
#include "link/LightCommands.h"
#include "items/StateReads.h"
#include "link/PendingCommands.h"
#include "link/SendFailures.h"
#include "items/PacedFrameQueue.h"
#include "moods/DiyCommandStore.h"
#include "store/CppSQLite3DB.h"

namespace {

// Cuts the UTF-8 text to the field size and ends it with a zero byte: a field of 8 holds at most 7
// bytes of text.
template <size_t N>
void copyText(char (&field)[N], const QVariant& value)
{
    const QByteArray bytes = value.toString().toUtf8();
    const size_t n = std::min(static_cast<size_t>(bytes.size()), N - 1);
    std::memcpy(field, bytes.constData(), n);
    field[n] = '\0';
}

// Copies one row into slot i of the parallel arrays, so that address and brightness of a channel
// share an index.
void fillChannel(light& l, int i, const QSqlQuery& q)
{
    l.brightness[i] = q.value("brightness").toInt();
    l.rgb[i] = q.value("rgb").toInt();
    l.original_type[i] = q.value("original_type").toInt();
    l.subnet_id[i] = q.value("subnet_id").toInt();
    l.device_id[i] = q.value("device_id").toInt();
    l.channel[i] = q.value("channel").toInt();
}

QList<light> readLights(const mood& m)
{
    QList<light> lights;
    // Only rows with rgb 0 or 1 start a light. The rows with rgb 2 to 4 belong to lights of type 2
    // and are fetched below, so they must not appear as lights of their own.
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_mood_light_status where mood_id=? and room_id=? and "
                                         "(rgb=0 or rgb=1) order by light_id asc",
                                         {m.mood_id, m.room_id});
    while (q.isActive() && q.next()) {
        light l;
        // Zeroing matters beyond tidiness: a channel without a row keeps address 0, which is how
        // buildSteps recognises an absent fourth channel.
        std::memset(&l, 0, sizeof l);
        l.light_id = q.value("light_id").toInt();
        l.light_type = q.value("light_type").toInt();
        l.us_id = q.value("us_id").toInt();
        l.fade = q.value("fade").toInt();
        l.room_id = q.value("room_id").toInt();
        fillChannel(l, 0, q);
        copyText(l.light_remark, q.value("light_remark"));
        copyText(l.icon_name_of_light_on, q.value("icon_name_of_light_on"));
        copyText(l.icon_name_of_light_off, q.value("icon_name_of_light_off"));
        // Types 8 and 6 pack several levels into one stored number, highest byte first. For type
        // 8, 0x6432 splits into 100 and 50; for type 6, 0x0A141E splits into 10, 20 and 30. The
        // copy is needed because slot 0 is overwritten first.
        const int stored = l.brightness[0];
        if (l.light_type == 8) {
            l.brightness[0] = (stored >> 8) & 0xFF;
            l.brightness[1] = stored & 0xFF;
        } else if (l.light_type == 6) {
            l.brightness[0] = (stored >> 16) & 0xFF;
            l.brightness[1] = (stored >> 8) & 0xFF;
            l.brightness[2] = stored & 0xFF;
        } else if (l.light_type == 2) {
            for (int n = 2; n <= 4; ++n) {
                QSqlQuery r = gl_sqlite3db.execQuery("select * from tbl_mood_light_status where mood_id=? and "
                                                     "room_id=? and light_id=? and rgb=?",
                                                     {m.mood_id, m.room_id, l.light_id, n});
                // The row with rgb n fills slot n - 1, slot 0 being taken by the row that started
                // the light.
                if (r.isActive() && r.next())
                    fillChannel(l, n - 1, r);
            }
        }
        lights.append(l);
    }
    return lights;
}

// Reads the units numbered firstNo and firstNo + 1. buildSteps calls it with 0 for air
// conditioning and with 2 for floor heating, which share this table and record type.
QList<airConditioner> readClimate(const mood& m, int firstNo)
{
    QList<airConditioner> list;
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_mood_air_conditioner_status where mood_id=? and "
                                         "room_id=? and (air_conditioner_no=? or air_conditioner_no=?) "
                                         "order by air_conditioner_no asc",
                                         {m.mood_id, m.room_id, firstNo, firstNo + 1});
    while (q.isActive() && q.next()) {
        airConditioner a;
        std::memset(&a, 0, sizeof a);
        a.air_conditioner_no = q.value("air_conditioner_no").toInt();
        a.air_conditioner_type = q.value("air_conditioner_type").toInt();
        a.subnet_id = q.value("subnet_id").toInt();
        a.device_id = q.value("device_id").toInt();
        a.channel = q.value("channel").toInt();
        a.status = q.value("status").toInt();
        a.mode = q.value("mode").toInt();
        a.speed = q.value("speed").toInt();
        a.current_temperature = q.value("current_temperature").toInt();
        a.current_cool_temperature = q.value("current_cool_temperature").toInt();
        a.current_heat_temperature = q.value("current_heat_temperature").toInt();
        a.current_auto_temperature = q.value("current_auto_temperature").toInt();
        a.current_dry_temperature = q.value("current_dry_temperature").toInt();
        a.temperature_unit = q.value("temperature_unit").toInt();
        a.original_type = q.value("original_type").toInt();
        a.room_id = q.value("room_id").toInt();
        copyText(a.remark, q.value("remark"));
        list.append(a);
    }
    return list;
}

int clampIrSetPoint(int t)
{
    // A value outside 17 to 30 is replaced by 26 and not moved to the nearest limit: 31 becomes
    // 26, while 30 stays.
    return (t < 17 || t > 30) ? 26 : t;
}

} // namespace

// The frame `send` setting `value` for `target`, as the run's word when it was started: a command
// still repeated there ends first; one started for the target since is newer, and the frame is left
// out. The frame's answer, should it come once a newer command runs, is a late one.
static std::function<void()> newestFor(const CommandTarget& target, quint64 value, std::function<void()> send)
{
    // The count is taken while the step is being built, not when it is sent. The comparison in the
    // lambda can therefore notice a command started during the wait in the queue.
    const quint64 claims = PendingCommands::instance().claims(target);
    return [target, value, send, claims] {
        PendingCommands& commands = PendingCommands::instance();
        if (commands.claims(target) != claims)
            return;
        commands.supersede(CommandPart{target, value});
        // A state read sent before this frame may be answered with the state from before it.
        StateReads::commandSent(target, value);
        send();
    };
}

MoodRun::MoodRun(QObject* parent) : QObject(parent)
{
    // A run of a closed project has lost its frames: it neither ends with a notice nor blocks the next.
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, [this] { m_running = false; });
}

MoodRun::~MoodRun() = default;

// Nothing is sent here: each step is a closure holding its own copies, since the records read are
// gone when the queue calls it. The order of the list is the order of sending: lights, air
// conditioning, floor heating, free commands.
QVector<std::function<void()>> MoodRun::buildSteps(const mood& m)
{
    QVector<std::function<void()>> steps;
    if (m.light_bool > 0) {
        for (const light& l : readLights(m)) {
            const int s0 = l.subnet_id[0], d0 = l.device_id[0], c0 = l.channel[0], b0 = l.brightness[0];
            switch (l.light_type) {
            case 0:
            case 1:
                steps.append(newestFor({s0, d0, CommandTarget::LightChannel, c0}, quint64(b0),
                                       [=] { fn_light_setChannelStatus(s0, d0, c0, b0); }));
                break;
            case 2:
                for (int i = 0; i < 4; ++i) {
                    const int s = l.subnet_id[i], d = l.device_id[i], c = l.channel[i], b = l.brightness[i];
                    // The first three channels get a step in any case; the fourth only when its
                    // subnet, device and channel are all above 0.
                    if (i == 3 && !(s > 0 && d > 0 && c > 0))
                        break;
                    steps.append(newestFor({s, d, CommandTarget::LightChannel, c}, quint64(b),
                                           [=] { fn_light_setChannelStatus(s, d, c, b); }));
                }
                break;
            case 6: {
                const int g = l.brightness[1], bl = l.brightness[2];
                steps.append(newestFor({s0, d0, CommandTarget::LightChannel, c0}, colourLightValue(b0, g, bl),
                                       [=] { fn_light_setHSBRgbStatus(s0, d0, c0, b0, g, bl); }));
                break;
            }
            case 7: {
                // The stored brightness serves as an on/off mark here: from 1 upward the scene
                // us_id is called, below that scene 0.
                const int scene = b0 >= 1 ? l.us_id : 0;
                steps.append(newestFor({s0, d0, CommandTarget::SceneArea, c0}, quint64(scene),
                                       [=] { fn_light_setSceneStatus(s0, d0, c0, scene); }));
                break;
            }
            case 8: {
                const int b1 = l.brightness[1];
                steps.append(newestFor({s0, d0, CommandTarget::LightChannel, c0}, quint64(b0),
                                       [=] { fn_light_setChannelStatus(s0, d0, c0, b0); }));
                // The second level goes to the channel number plus 100 and has a claim of its own,
                // so a newer command for one level does not drop the frame for the other.
                steps.append(newestFor({s0, d0, CommandTarget::LightChannel, c0 + 100}, quint64(b1),
                                       [=] { fn_light_setChannelStatus(s0, d0, c0 + 100, b1); }));
                break;
            }
            default: break;
            }
        }
    }
    if (m.ac1_bool > 0 || m.ac2_bool > 0) {
        for (airConditioner a : readClimate(m, 0)) {
            const int s = a.subnet_id, d = a.device_id, c = a.channel;
            // A type other than 0 is driven by separate infrared frames, up to four per unit. They
            // are queued without newestFor, so no claim check drops them.
            if (a.air_conditioner_type != 0) {
                a.current_cool_temperature = clampIrSetPoint(a.current_cool_temperature);
                a.current_heat_temperature = clampIrSetPoint(a.current_heat_temperature);
                a.current_auto_temperature = clampIrSetPoint(a.current_auto_temperature);
                a.current_dry_temperature = clampIrSetPoint(a.current_dry_temperature);
                const int status = a.status, mode = a.mode, speed = a.speed;
                steps.append([=] { fn_ac_ir_setStatus(s, d, c - 1, status); });
                // A unit that is to be off gets only the power frame; mode, speed and temperature
                // follow only for one that is on.
                if (status != 0) {
                    steps.append([=] { fn_ac_ir_setMode(s, d, c - 1, mode); });
                    // Mode selects the set point: 0 takes the cool one, 1 the heat one and 3 the
                    // auto one. In another mode only power and mode are sent.
                    if (mode == 0 || mode == 1 || mode == 3) {
                        const int t = mode == 0 ? a.current_cool_temperature
                                               : (mode == 1 ? a.current_heat_temperature : a.current_auto_temperature);
                        steps.append([=] { fn_ac_ir_setSpeed(s, d, c - 1, mode, speed); });
                        steps.append([=] { fn_ac_ir_setTemperature(s, d, c - 1, mode, t); });
                    }
                }
                continue;
            }
            const quint64 acValue = airConditionerValue(a);
            // From channel 2 upward the call with a zero-based index is used, so channel 3 is
            // passed as 2; below that the call without an index is used. The lambda is mutable so
            // that its copy of the record can be passed as non-const.
            if (c >= 2) {
                steps.append(newestFor({s, d, CommandTarget::AirConditioner, c}, acValue,
                                       [=]() mutable { fn_ac_panel_setPrms(s, d, c - 1, a); }));
            } else {
                steps.append(newestFor({s, d, CommandTarget::AirConditioner, c}, acValue,
                                       [=]() mutable { fn_ac_panel_setPrms(s, d, a); }));
            }
        }
    }
    if (m.floor_heat1_bool > 0 || m.floor_heat2_bool > 0) {
        for (const airConditioner& a : readClimate(m, 2)) {
            const int s = a.subnet_id, d = a.device_id, c = a.channel, status = a.status, t = a.current_temperature;
            // Power and set point are separate targets, so a newer command for one leaves the
            // frame for the other in place. The targets keep the stored channel number, while the
            // frames take it less one.
            const CommandTarget power = CommandTarget::floorHeat(s, d, c, CommandTarget::FloorHeatPower);
            const CommandTarget setPoint = CommandTarget::floorHeat(s, d, c, CommandTarget::FloorHeatSetPoint);
            // Narrowing to a byte first keeps a negative number from filling the upper bits of the
            // 64-bit value: -5 becomes 251.
            steps.append(newestFor(power, quint64(quint8(status)), [=] { fn_fh_setStatus(s, d, c - 1, status); }));
            steps.append(newestFor(setPoint, quint64(quint8(t)), [=] { fn_fh_setTemperature(s, d, c - 1, t); }));
        }
    }
    if (m.diy_bool > 0) {
        QList<diyCommand> commands;
        // If the read fails the list is empty, and the run goes on without free commands.
        loadDiyCommands(commands, m.mood_id, m.room_id);
        for (const diyCommand& command : commands) {
            quint16 opcode = 0;
            QByteArray data;
            if (!diyCommandFrame(command, opcode, data)) {
                steps.append([] {}); // no frame for this type: only its pause
                continue;
            }
            const int s = command.subnet_id, d = command.device_id;
            // data is captured by value, so the pointer passed to sendCommand stays valid during
            // the call. The length grows with the data: four bytes give 15, five give 16.
            steps.append([=] {
                gl_socket.sendCommand(static_cast<unsigned char>(11 + data.size()), opcode,
                                      static_cast<unsigned char>(s), static_cast<unsigned char>(d),
                                      reinterpret_cast<const unsigned char*>(data.constData()),
                                      static_cast<unsigned char>(data.size()));
            });
        }
    }
    return steps;
}

bool MoodRun::start(const mood& m)
{
    if (m_running)
        return false;
    m_running = true;
    const QVector<std::function<void()>> steps = buildSteps(m);
    // The run's frames go out as one block of the infrared queue: one after another with its
    // gap, after what was queued before and before what comes later; the notice follows the
    // last frame's gap, also when this object is gone.
    auto failuresAtStart = std::make_shared<quint64>(0);
    // The queued steps can outlive this object, so they hold a guarded pointer; the notice does
    // not need the object, only the flag and the signal do.
    QPointer<MoodRun> self(this);
    const auto finish = [self, failuresAtStart] {
        // The run counts as sent when the failure count has not moved since its first frame. The
        // count covers the whole link, so a failure of some other command in that time also makes
        // the run report failure.
        const bool ok = linkSendFailureCount() == *failuresAtStart;
        emit gl_socket.signalsInformation(ok ? tr("Send successfully") : tr("Send failed!"));
        if (self) {
            // The flag is cleared before the signal, so a slot connected to finished() can start
            // the next run at once.
            self->m_running = false;
            emit self->finished(ok);
        }
    };
    QList<PacedFrameQueue::Frame> codes;
    // With no steps the closing step itself becomes the only frame, so an empty mood still ends
    // with a notice and frees the flag.
    const std::function<void()> first = steps.isEmpty() ? finish : steps.first();
    codes << [failuresAtStart, first] {
        *failuresAtStart = linkSendFailureCount();
        first();
    };
    if (!steps.isEmpty()) {
        for (int i = 1; i < steps.size(); ++i)
            codes << steps.at(i);
        codes << finish;
    }
    PacedFrameQueue::instance().add(codes);
    return true;
}

bool MoodRun::isRunning() const
{
    return m_running;
}
