#include "WaterManagerItem.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QGridLayout>
#include <QPainter>
#include <QTimer>
#include <QValueAxis>

#include <cmath>

#include "items/BarChart.h"
#include "items/ReadingText.h"
#include "items/WaterTankTempItem.h"
#include "link/BroadcastSocket.h"
#include "link/EnergyMeterCommands.h"
#include "link/Opcodes.h"
#include "link/WaterManagerCommands.h"
#include "material/QtMaterialLabel.h"
#include "store/EventLog.h"

using namespace QtCharts;

namespace
{
const char* const kPumpOn = ":/myImages/png/icon_checkbox_on.png";
const char* const kPumpOff = ":/myImages/png/icon_checkbox_off.png";
constexpr int kRecordCount = 14;
constexpr int kRecordSize = 6;
constexpr int kRecordsEnd = 3 + kRecordCount * kRecordSize; // content bytes 3..86

// A value as the chart shows it: rounded through "%.1f".
double rounded(double value) { return QString::asprintf("%.1f", value).toDouble(); }

struct MeterReading {
    int year = 0;
    int month = 0;
    float value = 0;
};
} // namespace

WaterManagerItem::WaterManagerItem(waterManager manager_, QWidget* parent) : DeviceItem(parent), manager(manager_)
{
    QPalette panel = palette();
    panel.setBrush(QPalette::All, QPalette::Window, QColor(61, 83, 102));
    setPalette(panel);

    tankItem = new WaterTankTempItem(manager, this);

    QChart* barChart = makeBarChart(200, QColor(61, 83, 102));
    barChart->setTitle(tr("Water Meter Consumption"));

    chart = new QChartView(barChart, this);
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setAutoFillBackground(true);
    chart->setPalette(panel);

    pumpLabel = new QtMaterialLabel(this);
    pumpLabel->setFixedSize(64, 36);
    pumpLabel->setScaledContents(true);
    pumpPicture = kPumpOff;
    pumpLabel->setPixmap(QPixmap(pumpPicture));

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(tankItem, 0, 0);
    // The chart reaches under the pump box, into the corner beside its title, so that its
    // thirteen months have the width the energy meter's twelve have.
    layout->addWidget(chart, 0, 1, 1, 2);
    layout->addWidget(pumpLabel, 0, 2, Qt::AlignRight | Qt::AlignTop);
    pumpLabel->raise();
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    setLayout(layout);

    setFixedHeight(320);
    connect(pumpLabel, &QtMaterialLabel::signalsPressed, this, &WaterManagerItem::labelWaterPump_pressed);
    pumpLabel->setVisible(pumpConfigured());
}

QString WaterManagerItem::deviceName() const { return fieldText(manager.water_manager_remark); }

QString WaterManagerItem::lostConnectionText() const
{
    if (pumpSetting)
        return QString::asprintf("water pump(%d-%d-%d) lost connection", manager.water_pump_subnet_id,
                                 manager.water_pump_device_id, manager.water_pump_channel);
    return DeviceItem::lostConnectionText();
}

bool WaterManagerItem::tankConfigured() const
{
    return manager.water_tank_subnet_id > 0 && manager.water_tank_device_id > 0;
}

bool WaterManagerItem::temperatureConfigured() const
{
    return manager.water_temp_subnet_id > 0 && manager.water_temp_device_id > 0;
}

bool WaterManagerItem::pumpConfigured() const
{
    return manager.water_pump_subnet_id > 0 && manager.water_pump_device_id > 0 && manager.water_pump_channel > 0;
}

bool WaterManagerItem::meterConfigured() const
{
    return manager.water_meter_subnet_id > 0 && manager.water_meter_device_id > 0 && manager.water_meter_channel > 0;
}

void WaterManagerItem::getStatus(int ms)
{
    // A pump command in progress runs on; the poll starts once the pump confirmed it.
    if (keepCommandThenPoll())
        return;
    // The reset marks the parts that are not configured as answered; the cycle starts from there.
    stopRefresh();
    if (ms > 0) {
        delayTimer->start(ms);
        return;
    }
    slotsGetStatus();
    pollTimer->start(tickInterval());
}

void WaterManagerItem::stopRefresh()
{
    DeviceItem::stopRefresh(); // clears stepBits, finished and tries, stops the timers
    // A pump command in progress runs on until the pump confirmed it.
    if (isSetting())
        return;
    waterTemperature = 0;
    tankValue = 0;
    pumpLevel = 0;
    meterYear = 0;
    meterMonth = 0;
    meterDay = 0;
    tankReported = false;
    temperatureReported = false;
    pumpReported = -1;
    askedPart = 0;
    pumpSetting = false;
    showTank();
    resetChart();
    // The box shows the level a press starts from.
    showPump();
    pumpLabel->setVisible(pumpConfigured());
    if (!tankConfigured())
        stepBits |= TankBit;
    if (!temperatureConfigured())
        stepBits |= TemperatureBit;
    if (!pumpConfigured())
        stepBits |= PumpBit;
    if (!meterConfigured())
        stepBits |= MeterClockBit | ConsumptionBit;
}

void WaterManagerItem::askPart(int bit)
{
    askedPart = bit;
    askedCycle = cycleCount;
    switch (bit) {
    case TankBit:
        fn_water_manager_getTank(manager.water_tank_subnet_id, manager.water_tank_device_id);
        break;
    case TemperatureBit:
        fn_water_manager_getTemperature(manager.water_temp_subnet_id, manager.water_temp_device_id);
        break;
    case PumpBit:
        fn_water_manager_getPump(manager.water_pump_subnet_id, manager.water_pump_device_id,
                                 manager.water_pump_channel);
        break;
    case MeterClockBit:
        fn_energy_meter_getTime(manager.water_meter_subnet_id, manager.water_meter_device_id);
        break;
    case ConsumptionBit:
        fn_water_manager_getConsumption(manager.water_meter_subnet_id, manager.water_meter_device_id,
                                        manager.water_meter_channel);
        break;
    default:
        break;
    }
}

int WaterManagerItem::nextPart() const
{
    for (int bit : {TankBit, TemperatureBit, PumpBit, MeterClockBit, ConsumptionBit}) {
        if (stepBits & bit)
            continue;
        const bool configured = bit == TankBit          ? tankConfigured()
                                : bit == TemperatureBit ? temperatureConfigured()
                                : bit == PumpBit        ? pumpConfigured()
                                                        : meterConfigured();
        if (configured)
            return bit;
    }
    return 0;
}

void WaterManagerItem::sendQuery()
{
    if (const int bit = nextPart())
        askPart(bit);
}

void WaterManagerItem::sendSetCommand()
{
    if (pumpConfigured())
        fn_water_manager_setPump(manager.water_pump_subnet_id, manager.water_pump_device_id,
                                 manager.water_pump_channel, pumpLevel);
}

CommandTarget WaterManagerItem::pumpTarget() const
{
    // The pump is an output channel, set as a light channel is.
    return {manager.water_pump_subnet_id, manager.water_pump_device_id, CommandTarget::LightChannel,
            manager.water_pump_channel};
}

QVector<CommandPart> WaterManagerItem::commandParts() const
{
    if (!pumpConfigured())
        return {};
    return {{pumpTarget(), quint64(quint8(pumpLevel))}};
}

void WaterManagerItem::onSuperseded()
{
    pumpSetting = false;
}

void WaterManagerItem::labelWaterPump_pressed()
{
    pumpLevel = pumpLevel > 0 ? 0 : 100;
    showPump();
    pumpSetting = true;
    setStatus(); // clears tries, stepBits and finished, stops the timers, one set tick now
}

void WaterManagerItem::showPump()
{
    pumpPicture = pumpLevel > 0 ? kPumpOn : kPumpOff;
    pumpLabel->setPixmap(QPixmap(pumpPicture));
}

bool WaterManagerItem::chainRuns() const
{
    // Replies that come after a give-up, or while the pump is being set, ask nothing.
    return !finished && !givenUp() && !isSetting();
}

bool WaterManagerItem::answersChain(int bit) const
{
    return chainRuns() && askedPart == bit && askedCycle == cycleCount && !(stepBits & bit);
}

void WaterManagerItem::partAnswered(int bit)
{
    stepBits |= bit;
    // The parts share the cycle's ten ticks: a reply asks the next part at once and leaves the
    // count as it is, also after a reply to the tenth send (the next tick then gives up).
    if (const int next = nextPart())
        askPart(next);
    else
        finishChain();
}

void WaterManagerItem::showTank()
{
    tankItem->setWaterTankTemp(waterTemperature, tankValue, temperatureReported, tankReported);
}

void WaterManagerItem::finishChain()
{
    finished = true;
    generateLog();
}

void WaterManagerItem::handleReply(const ReplyFrame& reply)
{
    switch (reply.opcode) {
    case Opcode::reply(Opcode::readAnalogInputs): {
        if (!reply.isFrom(manager.water_tank_subnet_id, manager.water_tank_device_id))
            return;
        const int channel = manager.water_tank_channel;
        if (channel < 1 || !reply.has(1) || channel > reply.at(0) || !reply.has(channel + 1))
            return;
        tankValue = reply.at(channel);
        tankReported = true;
        if (answersChain(TankBit))
            partAnswered(TankBit);
        showTank();
        return;
    }
    case Opcode::reply(Opcode::readTemperature): {
        if (!reply.isFrom(manager.water_temp_subnet_id, manager.water_temp_device_id))
            return;
        const int channel = manager.water_temp_channel;
        if (channel < 1 || !reply.has(channel + 1) || reply.at(0) != 0x00)
            return;
        waterTemperature = qint8(reply.at(channel));
        temperatureReported = true;
        if (answersChain(TemperatureBit))
            partAnswered(TemperatureBit);
        showTank();
        return;
    }
    case Opcode::reply(Opcode::readChannelStatus): {
        if (!reply.isFrom(manager.water_pump_subnet_id, manager.water_pump_device_id))
            return;
        const int channel = manager.water_pump_channel;
        if (channel < 1 || !reply.has(1) || channel > reply.at(0) || !reply.has(channel + 1))
            return;
        // A state read before the pump command went out neither changes the level being sent
        // nor confirms it.
        if (isSetting())
            return;
        pumpLevel = reply.at(channel);
        pumpReported = pumpLevel;
        showPump();
        if (answersChain(PumpBit))
            partAnswered(PumpBit);
        return;
    }
    case Opcode::reply(Opcode::setChannelLevel): {
        if (!reply.isFrom(manager.water_pump_subnet_id, manager.water_pump_device_id))
            return;
        if (!reply.has(3) || reply.at(0) != manager.water_pump_channel || reply.at(1) != 0xF8)
            return;
        // An ended command's late answer leaves the running one alone; any other level is the
        // pump's state.
        if (isLateAnswer(pumpTarget(), reply.at(2)))
            return;
        pumpLevel = reply.at(2);
        pumpReported = pumpLevel;
        showPump();
        if (isPolling() && chainRuns()) {
            // Switched by another controller while the readings are polled: the poll goes on,
            // with the pump answered when it was the part being asked.
            if (answersChain(PumpBit))
                partAnswered(PumpBit);
            return;
        }
        finished = true;
        generateLog();
        return;
    }
    case Opcode::reply(Opcode::readDeviceTime): {
        if (!reply.isFrom(manager.water_meter_subnet_id, manager.water_meter_device_id))
            return;
        if (!reply.has(4) || reply.at(0) != 0xF8)
            return;
        meterYear = reply.at(1) + 2000;
        meterMonth = reply.at(2);
        meterDay = reply.at(3);
        if (meterMonth < 1 || meterMonth > 12 || meterDay < 1 || meterDay > 31) {
            meterYear = 2005;
            meterMonth = 5;
            meterDay = 18;
        }
        if (answersChain(MeterClockBit))
            partAnswered(MeterClockBit);
        return;
    }
    case Opcode::extendedCommandReply:
        handleConsumption(reply);
        return;
    default:
        return;
    }
}

void WaterManagerItem::handleConsumption(const ReplyFrame& reply)
{
    if (!reply.isFrom(manager.water_meter_subnet_id, manager.water_meter_device_id))
        return;
    if (!reply.has(3) || reply.at(0) != 0x60 || reply.at(1) != manager.water_meter_channel)
        return;
    // The months are labelled from the meter's date: a reply before any clock reply since the
    // refresh (one of an earlier cycle) is not taken.
    if (meterYear == 0)
        return;
    const quint8 status = reply.at(2);
    const bool records = status == 0xF8 || status == 0xF6 || status == 0xF7;
    if (records && !reply.has(kRecordsEnd))
        return;
    if (!answersChain(ConsumptionBit)) {
        // Not this cycle's answer (another tile's or panel's read, or while the pump is being
        // set): its readings are shown, and it neither ends the chain, logs nor gives a notice.
        if (records) {
            consumptionList = consumptionFromRecords(reply.content + 3);
            drawChart();
        }
        return;
    }
    // The last part: the chain asked it once every other part had answered.
    stepBits |= ConsumptionBit;
    finished = true;
    if (status == 0xF6 || status == 0xF7) {
        emit gl_socket.signalsInformation(tr("Water meter offline."));
    } else if (status == 0xF4) {
        emit gl_socket.signalsInformation(tr("Time error."));
        return;
    } else if (status != 0xF8) {
        emit gl_socket.signalsInformation(tr("Water meter:no config,response ok."));
        return;
    }
    consumptionList = consumptionFromRecords(reply.content + 3);
    drawChart();
    generateLog();
}

QList<consumptionRecord> WaterManagerItem::consumptionFromRecords(const quint8* bytes)
{
    auto read = [bytes](int i, MeterReading& r) {
        const quint8* p = bytes + i * kRecordSize;
        const qint32 raw = qint32((quint32(p[2]) << 24) | (quint32(p[3]) << 16) | (quint32(p[4]) << 8) | p[5]);
        r.year = p[0];
        r.month = p[1];
        r.value = float(raw) / 100.0f;
        return p[0] != 0 && p[1] != 0 && r.value >= 0;
    };

    QList<consumptionRecord> list;
    MeterReading current;
    if (read(0, current))
        current.year += 2000;
    else
        current = MeterReading();

    QList<MeterReading> sorted;
    for (int i = 1; i < kRecordCount; ++i) {
        MeterReading r;
        if (read(i, r)) {
            r.year += 2000;
            sorted.append(r);
        }
    }
    auto key = [](const MeterReading& r) { return r.year * 12 + r.month; };
    for (int i = 0; i < sorted.size(); ++i) {
        for (int j = i + 1; j < sorted.size(); ++j) {
            if (key(sorted[j]) < key(sorted[i]))
                std::swap(sorted[i], sorted[j]);
        }
    }

    for (int i = 1; i < sorted.size(); ++i) {
        const float used = sorted[i].value - sorted[i - 1].value;
        consumptionRecord c;
        c.year = sorted[i].year;
        c.month = sorted[i].month - 1;
        if (c.month < 1) {
            c.month = 12;
            c.year -= 1;
        }
        c.value = used;
        if (used >= 0)
            list.append(c);
    }

    if (!sorted.isEmpty() && current.month > 0 && current.year > 2000 && current.value >= 0
        && sorted.last().year == current.year && sorted.last().month == current.month) {
        const float used = current.value - sorted.last().value;
        if (used >= 0)
            list.append(consumptionRecord{current.year, current.month, used});
    }
    return list;
}

double WaterManagerItem::chartRangeTop(double u)
{
    if (u <= 200)
        return 200;
    if (u > 5000)
        return (std::floor(u / 5000) + 1) * 5000;
    if (u > 1000)
        return (std::floor(u / 1000) + 1) * 1000;
    if (u > 500)
        return (std::floor(u / 500) + 1) * 500;
    return (std::floor(u / 200) + 1) * 200;
}

double WaterManagerItem::chartRange(double u)
{
    const double t = chartRangeTop(u);
    return 0.8 * t < u ? 1.2 * t : t;
}

QBarSeries* WaterManagerItem::barSeries() const
{
    QChart* c = chart ? chart->chart() : nullptr;
    if (!c || c->series().isEmpty())
        return nullptr;
    return qobject_cast<QBarSeries*>(c->series().first());
}

QBarSet* WaterManagerItem::barSet() const
{
    QBarSeries* series = barSeries();
    if (!series || series->barSets().isEmpty())
        return nullptr;
    return series->barSets().first();
}

void WaterManagerItem::resetChart()
{
    if (QBarSet* set = barSet())
        set->remove(0, set->count());
}

void WaterManagerItem::drawChart()
{
    QBarSet* set = barSet();
    if (!set)
        return;
    set->setLabel(fieldText(manager.water_manager_remark));
    set->remove(0, set->count());
    if (consumptionList.isEmpty())
        return;

    double u = 0;
    for (const consumptionRecord& r : qAsConst(consumptionList))
        u = qMax(u, rounded(r.value));
    const QList<QAbstractAxis*> axes = barSeries()->attachedAxes();
    for (QAbstractAxis* axis : axes) {
        if (auto* values = qobject_cast<QValueAxis*>(axis)) {
            values->setRange(0, chartRange(u));
            break;
        }
    }

    QBarCategoryAxis* categories = nullptr;
    for (QAbstractAxis* axis : axes) {
        if ((categories = qobject_cast<QBarCategoryAxis*>(axis)))
            break;
    }
    QStringList names;
    int year = meterYear;
    int month = meterMonth - 12;
    while (month < 1) {
        month += 12;
        year -= 1;
    }
    for (int i = 0; i < 13; ++i) {
        names << QString::asprintf("%d/%d", year, month);
        double value = 0;
        for (const consumptionRecord& r : qAsConst(consumptionList)) {
            if (r.year == year && r.month == month) {
                value = rounded(r.value);
                break;
            }
        }
        set->append(value);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    if (categories) {
        categories->clear();
        categories->append(names);
    }
}

void WaterManagerItem::generateLog()
{
    if (!finished)
        return;
    QString names;
    QString events;
    auto add = [&names, &events](const QString& name, const QString& event) {
        const bool both = !names.isEmpty() && !events.isEmpty();
        names += (both ? "," : "") + name;
        events += (both ? "," : "") + event;
    };
    // A reading no frame reported since the refresh cleared it is unknown.
    const QString unknown = QStringLiteral("unknown");
    if (tankConfigured())
        add(QString::asprintf("water tank(%d-%d)", manager.water_tank_subnet_id, manager.water_tank_device_id),
            QString("tank value %1").arg(tankReported ? QString::number(tankValue) : unknown));
    if (temperatureConfigured())
        add(QString::asprintf("water temp(%d-%d)", manager.water_temp_subnet_id, manager.water_temp_device_id),
            temperatureReported ? QString::asprintf("temp %d°C", waterTemperature) : "temp " + unknown);
    if (manager.water_pump_subnet_id > 0 && manager.water_pump_device_id > 0)
        add(QString::asprintf("water pump(%d-%d)", manager.water_pump_subnet_id, manager.water_pump_device_id),
            QString("status is %1").arg(pumpReported < 0 ? unknown : pumpReported > 0 ? "on" : "off"));
    commitLog(QString("water manager device(%1)").arg(names), events, manager.room_id, 0);
}

void WaterManagerItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintItemPanel(painter, this, ItemColors::kPanel);
    drawReadingText(painter, QRect(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignTop,
                    fieldText(manager.water_manager_remark), Material::FontBody1, Qt::white);
    painter.end();
    DeviceItem::paintEvent(event);
}
