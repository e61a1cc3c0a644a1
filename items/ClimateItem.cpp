/*
 * Holds what the climate items have in common: the labels and grids, the first display, the
 * confirmed state and the table writes. Two states are kept apart: ac is the item's working
 * record, which may carry a command still under way, and confirmed is the copy shared by the items
 * of the same device. keepConfirmed and keepReadings carry values from ac to confirmed;
 * showConfirmed and showEvent carry them back. The display starts from a timer set in the
 * constructor, whose updateStatus is left to the subclass, with beginDisplay and showSetPoint as
 * its building blocks.
 */
#include "ClimateItem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "link/BroadcastSocket.h"
#include "link/Frames.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "shell/RoundedBackground.h"
#include "shell/SliderCtrl.h"
#include "store/EventLog.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

namespace
{
const char* const kPowerOn = ":/myImages/png/airConditioner/icon-ac-power-on.png";
const char* const kPowerOff = ":/myImages/png/airConditioner/icon-ac-power-off.png";
const char* const kThermometer = ":/myImages/png/airConditioner/icon-ac-temp.png";
const int kVersionMax = 127;

// A project value taken as a whole number; false when it is missing or not a number.
bool projectNumber(const QString& project, const char* node, int& out)
{
    QString text;
    if (!getProjectNode(project, node, text))
        return false;
    bool ok = false;
    // The text is read as a double and then cut towards zero, so "18.9" gives 18. On each failing
    // path out keeps its former value.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    out = int(value);
    return true;
}
} // namespace

// The shared state is fetched before the reference confirmed is bound to it, so m_state must stay
// declared ahead of confirmed in the class.
ClimateItem::ClimateItem(const airConditioner& record, bool alwaysActive, QWidget* parent)
    : DeviceItem(parent, alwaysActive), ac(record), m_state(ClimateStates::share(record)), confirmed(*m_state)
{
    // These fields are fixed arrays that are later read as C strings, so each gets a terminator in
    // its last byte even if the stored text filled it.
    ac.remark[sizeof ac.remark - 1] = '\0';
    ac.high_limit[sizeof ac.high_limit - 1] = '\0';
    ac.low_limit[sizeof ac.low_limit - 1] = '\0';
    ac.version[sizeof ac.version - 1] = '\0';
    // Another item of the device may hold newer state than the stored row.
    confirmed.applyTo(ac);

    labelName = new QtMaterialLabel(nullptr);
    // Only the label text is shortened, to 200 pixels. deviceName still returns the full name.
    labelName->setText(QFontMetrics(labelName->font()).elidedText(QString::fromUtf8(ac.remark), Qt::ElideRight, 200));

    labelTemperatureIcon = new QtMaterialLabel(nullptr);
    labelTemperatureIcon->setPixmap(QPixmap(kThermometer));
    labelTemperatureIcon->setScaledContents(true);
    labelTemperatureIcon->setFixedSize(24, 24);

    labelRoom = new QtMaterialLabel(tr("Room 0°C"), nullptr);

    labelPower = new QtMaterialLabel(nullptr);
    m_powerPicture = kPowerOff;
    labelPower->setPixmap(QPixmap(m_powerPicture));
    labelPower->setScaledContents(true);
    labelPower->setFixedSize(36, 36);
    // Presses on the label reach powerPressed through eventFilter.
    labelPower->installEventFilter(this);

    labelSetPoint = new QtMaterialLabel(tr("0°C"), nullptr);
    labelSetPoint->setFontType(Material::FontH3);

    sliderCtrl = new SliderCtrl(nullptr);

    auto* roomGrid = new QGridLayout;
    roomGrid->setSpacing(20);
    roomGrid->addWidget(labelTemperatureIcon, 0, 0);
    roomGrid->addWidget(labelRoom, 0, 1);
    roomGrid->setRowStretch(1, 1);

    headerGrid = new QGridLayout;
    headerGrid->setSpacing(20);
    headerGrid->addWidget(labelName, 0, 0);
    headerGrid->addLayout(roomGrid, 0, 1, Qt::AlignCenter);
    headerGrid->addWidget(labelPower, 0, 2, Qt::AlignRight);
    headerGrid->setRowStretch(1, 1);

    setPointGrid = new QGridLayout;
    setPointGrid->setSpacing(20);
    setPointGrid->addWidget(labelSetPoint, 0, 0, Qt::AlignCenter);
    setPointGrid->addWidget(sliderCtrl, 1, 0);
    setPointGrid->setRowStretch(2, 1);

    setFixedSize(500, 320);

    displayTimer = new QTimer(this);
    connect(sliderCtrl, &SliderCtrl::valueChanged, this, &ClimateItem::valueChanged);
    connect(displayTimer, &QTimer::timeout, this, &ClimateItem::updateStatus);
    connect(&gl_socket, &BroadcastSocket::signalsACStatus, this, &ClimateItem::slotsACStatus);
    // updateStatus is pure virtual here, so it cannot be called while this constructor runs. The
    // timer calls it from the event loop instead, and repeats every 100 ms until beginDisplay
    // stops it.
    displayTimer->start(100);
}

QString ClimateItem::unitText() const { return ac.temperature_unit > 0 ? QStringLiteral("°F") : QStringLiteral("°C"); }

QString ClimateItem::deviceName() const { return QString::fromUtf8(ac.remark); }

void ClimateItem::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(61, 83, 102));
    QWidget::paintEvent(event);
}

void ClimateItem::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // During a command ac holds the values being sent, and overwriting them here would lose them.
    // If nothing differs there is nothing to redraw.
    if (hasCommandInProgress() || ClimateState::of(ac) == confirmed)
        return;
    confirmed.applyTo(ac);
    // Before the first display, that display shows it.
    if (displayReady)
        updateStatus();
}

bool ClimateItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == labelPower && event->type() == QEvent::MouseButtonPress)
        powerPressed();
    // The press is not consumed, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

void ClimateItem::beginDisplay()
{
    displayTimer->stop();
    displayReady = false;
    labelRoom->setText(QString::asprintf("Room %d", ac.room_temperature) + unitText());
    // A room_temperature_type above 0 hides both the thermometer and the reading.
    const bool showRoom = ac.room_temperature_type <= 0;
    labelTemperatureIcon->setVisible(showRoom);
    labelRoom->setVisible(showRoom);
    const QString picture = ac.status > 0 ? kPowerOn : kPowerOff;
    // The pixmap is loaded again only when the power picture changes, not on each display.
    if (picture != m_powerPicture) {
        m_powerPicture = picture;
        labelPower->setPixmap(QPixmap(m_powerPicture));
    }
}

void ClimateItem::showSetPoint(int low, int high, int value)
{
    sliderCtrl->setRange(low, high);
    sliderCtrl->setValue(value);
    labelSetPoint->setText(QString::number(value) + unitText());
}

// A false result means the frame was not a version reply and nothing was changed, so the caller
// can go on to test it for other opcodes.
bool ClimateItem::applyVersion(const ReplyFrame& reply)
{
    if (reply.opcode != Opcode::reply(Opcode::readFirmwareVersion))
        return false;
    // One byte more than a frame can hold, and zeroed, so the filtered text has a terminator
    // behind it.
    unsigned char text[Frame::kBufferSize + 1];
    std::memset(text, 0, sizeof text);
    letterFilter(text, reply.content, reply.contentLength, true);
    text[kVersionMax] = '\0';
    ac.original_type = reply.deviceType;
    // qstrncpy cuts the text to the size of the field and terminates it, whatever length is left
    // after the cut at kVersionMax.
    qstrncpy(ac.version, reinterpret_cast<const char*>(text), sizeof ac.version);
    stepBits = 1;
    storeReply("original_type=?,version=?", {ac.original_type, QString::fromLatin1(ac.version)});
    return true;
}

void ClimateItem::stopRefresh()
{
    // Taken before the base call, because that call may end the setting state. Comparing isSetting
    // before and after tells a dropped command from one that runs on.
    const bool unconfirmed = isSetting() && !finished;
    DeviceItem::stopRefresh();
    // A move not sent yet runs on until confirmed; a command left unconfirmed goes back.
    if (unconfirmed && !isSetting())
        showConfirmed();
}

void ClimateItem::onGiveUp()
{
    showConfirmed();
}

void ClimateItem::onSuperseded()
{
    showConfirmed();
}

void ClimateItem::keepConfirmed()
{
    // This assigns through the reference into the shared state, so the other items of the device
    // see it without a signal.
    confirmed = ClimateState::of(ac);
}

void ClimateItem::keepReadings()
{
    // Only these two fields are copied. A reply can arrive while a command is pending, and copying
    // all of ac would then pass the unconfirmed settings off as confirmed.
    confirmed.temperature_unit = ac.temperature_unit;
    confirmed.room_temperature = ac.room_temperature;
}

void ClimateItem::showConfirmed()
{
    // Power, mode, speed and set points go back; unit and room temperature in ac stay, as no
    // command sets them.
    confirmed.applySettingsTo(ac);
    updateStatus();
}

airConditioner ClimateItem::loggedState() const
{
    // Works on a copy, so the log gets confirmed values while a pending command in ac is left
    // alone. Name and address still come from ac.
    airConditioner state = ac;
    confirmed.applyTo(state);
    return state;
}

QString ClimateItem::logAddress() const
{
    // Device number 2 on subnet 1, device 20, channel 3 gives "fh/1/20/3"; number 1 at the same
    // address gives "ac/1/20/3".
    return QString::asprintf("%s/%d/%d/%d", ac.air_conditioner_no >= 2 ? "fh" : "ac", ac.subnet_id, ac.device_id,
                             ac.channel);
}

bool ClimateItem::logNameShared() const
{
    // Air conditioners (numbers 0 and 1) and floor heating (2 and 3) log under names of their own.
    return roomDevicesShareName("tbl_air_conditioner", "air_conditioner_no", "remark", deviceName(), ac.room_id,
                                ac.air_conditioner_no >= 2 ? "air_conditioner_no>=2" : "air_conditioner_no<2");
}

// beginNextStep stands last in the condition, so it is not called for a reply that fails the
// earlier tests.
void ClimateItem::nextStep(int step, int waitedFor)
{
    // Replies to other items' queries, or to an earlier step, ask nothing.
    if (step != waitedFor || !pollTimer->isActive() || !beginNextStep())
        return;
    sendQuery();
}

ClimateItem::IndoorLimits ClimateItem::indoorLimits()
{
    IndoorLimits limits;
    QString project;
    // Without a current project both flags stay false, and limitText then returns an empty text.
    if (!getCurrentProject(project))
        return limits;
    limits.hasLow = projectNumber(project, "indoor_temperature_low", limits.low);
    limits.hasHigh = projectNumber(project, "indoor_temperature_high", limits.high);
    return limits;
}

QString ClimateItem::limitText(int setPoint) const
{
    // The limits themselves still count as inside: with a low limit of 18, a set point of 18 gives
    // no text and 17 does. They are read from the project at each call, so an edited limit applies
    // at once.
    const IndoorLimits limits = indoorLimits();
    if (limits.hasLow && setPoint < limits.low)
        return tr(",the lower effective temperature limit(%1%2) has been exceeded").arg(limits.low).arg(unitText());
    if (limits.hasHigh && setPoint > limits.high)
        return tr(",the upper effective temperature limit(%1%2) has been exceeded").arg(limits.high).arg(unitText());
    return QString();
}

bool ClimateItem::writeRow(const QString& assignments, QVariantList values) const
{
    // Placeholders are bound in order, so the row key must follow the assigned values. Two
    // assignments make four bound values in all.
    values << ac.air_conditioner_no << ac.room_id;
    return gl_sqlite3db.execDML("update tbl_air_conditioner set " + assignments
                                    + " where air_conditioner_no=? and room_id=?",
                                values);
}

void ClimateItem::updateRow(const QString& assignments, QVariantList values)
{
    // The state is kept as confirmed before the write, so a failed write leaves the items showing
    // it and only gives the notice.
    keepConfirmed();
    if (!writeRow(assignments, values))
        emit gl_socket.signalsInformation(saveFailedText());
}

void ClimateItem::storeReply(const QString& assignments, const QVariantList& values)
{
    // The write comes first in the condition, so it is tried for each reply; the cycle test holds
    // back only the notice.
    if (writeRow(assignments, values) || noticedCycle == cycleCount)
        return;
    noticedCycle = cycleCount;
    emit gl_socket.signalsInformation(saveFailedText());
}

QString ClimateItem::saveFailedText() const
{
    return tr("Failed to save the state of %1").arg(deviceName());
}

QVector<int> ClimateItem::readNumbers(const char* text, int count)
{
    // Numbers that sscanf does not reach keep their 0: with a count of 3, "16-30" gives 16, 30, 0.
    // A leading minus is read as a sign, so "-5-10-3" gives -5, 10, 3.
    int v[3] = {0, 0, 0};
    if (count >= 3)
        std::sscanf(text, "%d-%d-%d", &v[0], &v[1], &v[2]);
    else
        std::sscanf(text, "%d", &v[0]);
    QVector<int> out;
    for (int i = 0; i < qBound(1, count, 3); ++i)
        out.append(v[i]);
    return out;
}
