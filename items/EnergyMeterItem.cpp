/*
 * Polls a metering point over the bus, then prices the answers and shows them as readings and a
 * cost chart. sendQuery asks for the first step whose bit is missing from stepBits; handleReply
 * passes the answer to a handler, which stores the values and goes through stepDone to the next
 * query. Later steps rest on earlier ones: the clock fixes the season by which prices are filed,
 * and the readings come before the counter blocks. The last block sets finished, and from then on
 * updateStatus works out costs as well as readings. stopRefresh clears this shared state before a
 * new cycle.
 */
#include "EnergyMeterItem.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cstring>

#include "items/BarChart.h"
#include "items/EnergyMeterBasicItem.h"
#include "link/EnergyMeterCommands.h"
#include "link/Opcodes.h"

using namespace QtCharts;

namespace
{
const quint16 kMeterDataReply = Opcode::reply(Opcode::readMeterData);
const quint16 kClockReply = Opcode::reply(Opcode::readDeviceTime);
// The status byte the handlers demand before they take a reply. Its place depends on the message:
// byte 0 for the clock, 1 for readings, 2 or 3 where selector bytes come first.
const quint8 kOk = 0xF8;

// Puts the four bytes together with the highest first, whatever the host's byte order, then copies
// the bits into a float; memcpy does this without breaking the aliasing rules. Bytes 43 66 00 00
// give 230.0.
float beFloat(const quint8* p)
{
    const quint32 v = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    float f = 0;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// High byte first: 01 F4 gives 500.
int be16(const quint8* p) { return (int(p[0]) << 8) | int(p[1]); }

// Reads 4 * n bytes without a length check, so the caller must first have tested the reply with
// has().
void readFloats(const quint8* p, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = beFloat(p + 4 * i);
}

// Takes three 16-bit values, so six bytes must be present at p.
void readBounds(const quint8* p, int* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = be16(p + 2 * i);
}

// Gives null when there is no chart, no series, or the first series is not a bar series;
// firstBarSet accepts that null, so the two calls can be nested.
QAbstractBarSeries* firstBarSeries(QChartView* view)
{
    if (!view || !view->chart() || view->chart()->series().isEmpty())
        return nullptr;
    return qobject_cast<QAbstractBarSeries*>(view->chart()->series().first());
}

QBarSet* firstBarSet(QAbstractBarSeries* series)
{
    if (!series || series->barSets().isEmpty())
        return nullptr;
    return series->barSets().first();
}

// The first axis of the wanted orientation decides: if it is not of type Axis the result is null,
// and later axes are not tried.
template <typename Axis>
Axis* firstAxis(QAbstractSeries* series, Qt::Orientation orientation)
{
    const auto axes = series->attachedAxes();
    for (QAbstractAxis* axis : axes) {
        if (axis->orientation() == orientation)
            return qobject_cast<Axis*>(axis);
    }
    return nullptr;
}
} // namespace

EnergyMeterItem::EnergyMeterItem(energyMeter meter_, QColor color, QWidget* parent)
    : DeviceItem(parent, false), consumptionBlock(0), backgroundColor(color), meter(meter_)
{
    // The unit is later read as a C string by updateStatus and drawChart, so the copy is closed
    // here even if the record filled its last byte.
    meter.price_unit[sizeof meter.price_unit - 1] = '\0';
    // Created without a parent; adding it to the layout below makes this item its parent and
    // owner.
    basicItem = new EnergyMeterBasicItem(nullptr);

    QChart* chart = makeBarChart(200, backgroundColor);
    chart->setTitle(tr("Last 12 Months Cost"));

    QPalette pal = palette();
    // Setting the three groups keeps the background the same when the window loses focus or the
    // item is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::Window, QBrush(backgroundColor, Qt::SolidPattern));
    setPalette(pal);

    chartView = new QChartView(chart);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setAutoFillBackground(true);
    chartView->setPalette(pal);

    auto* layout = new QGridLayout(this);
    // Keeps the layout from imposing its own minimum size on the item.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(basicItem, 0, 0);
    layout->addWidget(chartView, 0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    setFixedHeight(320);
}

EnergyMeterItem::~EnergyMeterItem() = default;

int EnergyMeterItem::kind() const { return meter.type == 1 || meter.type == 2 ? meter.type : 0; }

// The range test on n protects the two address arrays, so -1 from pendingMeter simply gives false.
bool EnergyMeterItem::isFromMeter(const ReplyFrame& reply, int n) const
{
    return n >= 0 && n < 3 && reply.isFrom(meter.subnet_ids[n], meter.device_ids[n]);
}

bool EnergyMeterItem::isFromDevice(const ReplyFrame& reply) const
{
    return reply.isFrom(meter.subnet_id, meter.device_id);
}

// Finds the lowest meter whose bit is still clear. With three meters and doneBits 0x3 the result
// is 2; with 0x7 it is -1. A count of 0, as before a panel has named its meters, also gives -1, so
// nothing is asked.
int EnergyMeterItem::pendingMeter(quint32 doneBits) const
{
    if (meterCount == 1)
        return (doneBits & 1) ? -1 : 0;
    if (meterCount != 3)
        return -1;
    for (int n = 0; n < 3; ++n) {
        if (!(doneBits & (1u << n)))
            return n;
    }
    return -1;
}

// The clearing has to come first: stopRefresh also stops the timers, and the new cycle must start
// with empty step bits.
void EnergyMeterItem::getStatus(int ms)
{
    stopRefresh();
    DeviceItem::getStatus(ms);
}

// Puts the item back to the state before the first query. Values that replies wrote into the
// record copy, such as unit, tier prices and fixed charge, are not touched here and stay until a
// new reply replaces them.
void EnergyMeterItem::stopRefresh()
{
    // The counter blocks are numbered 3 to 15, so 3 is the first one to ask for.
    consumptionBlock = 3;
    meterCount = 0;
    summerStartMonth = 0;
    summerEndMonth = 0;
    calculationType = 0;
    seasonIndex = 0;
    std::fill(meterTime, meterTime + 6, 0);
    std::fill(timePrices, timePrices + 4, 0.0f);
    std::fill(otherTimePrices, otherTimePrices + 4, 0.0f);
    std::fill(otherTierPrices, otherTierPrices + 4, 0.0f);
    std::fill(otherTierBounds, otherTierBounds + 3, 0);
    voltage = current = power = 0;
    std::fill(phaseVoltage, phaseVoltage + 3, 0.0f);
    std::fill(phaseCurrent, phaseCurrent + 3, 0.0f);
    std::fill(phasePower, phasePower + 3, 0.0f);
    std::fill(tariffSlots, tariffSlots + 10, tariffSlot());
    std::fill(monthUsage, monthUsage + 5, 0.0f);
    std::memset(totalBlocks, 0, sizeof totalBlocks);
    std::memset(meterBlocks, 0, sizeof meterBlocks);
    stepBits = 0;
    basicInfoBits = 0;
    consumptionBits = 0;
    resetCycle();

    basicItem->setBasicInfo(0, 0, 0, 0, tr(""), false, false);
    resetChart();
    // Only type 1 has its meters in the record from the start. A panel's count stays 0 until its
    // address reply, and a three-phase channel does not use the count.
    if (meter.type == 1) {
        // Three meters need complete addresses for the second and third. If only the third is
        // missing, the count falls back to 1 and the second is not read either.
        const bool three = meter.subnet_ids[1] > 0 && meter.device_ids[1] > 0 && meter.subnet_ids[2] > 0
                           && meter.device_ids[2] > 0;
        meterCount = three ? 3 : 1;
    }
    stopTimers();
}

// Sends at most one query and changes no state, so calling it again repeats the question for the
// step still open. The step bits share values between kinds and may only be tested inside their
// own case.
void EnergyMeterItem::sendQuery()
{
    const int s = meter.subnet_id;
    const int d = meter.device_id;
    const int season = seasonIndex;
    const int other = otherSeason();
    const int readingsMeter = pendingMeter(basicInfoBits);
    const int blockMeter = pendingMeter(consumptionBits);

    switch (kind()) {
    // The order carries dependencies. Addresses come first because slots, readings and blocks are
    // asked from the meters themselves; the summer range precedes the clock, which needs it for
    // the season; the calculation type precedes the prices, because it decides which price steps
    // can be skipped.
    case 0:
        if (!(stepBits & PanelAddresses))
            fn_energy_meter_getAddress(s, d);
        else if (!(stepBits & PanelSummerRange))
            fn_energy_meter_getSummerRange(s, d);
        else if (!(stepBits & PanelRental))
            fn_energy_meter_getRental(s, d);
        else if (!(stepBits & PanelCalculationType))
            fn_energy_meter_getCalculationType(s, d);
        else if (!(stepBits & PanelClock))
            fn_energy_meter_getTime(s, d);
        else if (!(stepBits & PanelPriceUnit))
            fn_energy_meter_getPriceUnit(s, d, season);
        else if (!(stepBits & PanelTierPrices))
            fn_energy_meter_getTierPrice(s, d, season);
        else if (!(stepBits & PanelOtherTierPrices))
            fn_energy_meter_getTierPrice(s, d, other);
        else if (!(stepBits & PanelTimePrices))
            fn_energy_meter_getTimePrice(s, d, season);
        else if (!(stepBits & PanelOtherTimePrices))
            fn_energy_meter_getTimePrice(s, d, other);
        else if (!(stepBits & PanelTierPower))
            fn_energy_meter_getTierPower(s, d, season);
        else if (!(stepBits & PanelOtherTierPower))
            fn_energy_meter_getTierPower(s, d, other);
        else if (!(stepBits & PanelTimeSlots))
            fn_energy_meter_getTariff(meter.subnet_ids[0], meter.device_ids[0]);
        else if (!(stepBits & PanelReadings)) {
            // The step stays open until the meters have answered, so with three meters this branch
            // runs for 0, 1 and 2 in turn.
            if (readingsMeter >= 0)
                fn_energy_meter_getBasicInfo(meter.subnet_ids[readingsMeter], meter.device_ids[readingsMeter]);
        } else if (!(stepBits & PanelConsumption)) {
            // One meter delivers its blocks 3 to 15 before the next is asked, since
            // consumptionBlock is a single counter for them all.
            if (blockMeter >= 0)
                fn_energy_meter_getConsumption(meter.subnet_ids[blockMeter], meter.device_ids[blockMeter],
                                               consumptionBlock);
        }
        break;
    case 1:
        if (!(stepBits & MeterClock))
            fn_energy_meter_getTime(s, d);
        else if (!(stepBits & MeterReadings)) {
            if (readingsMeter >= 0)
                fn_energy_meter_getBasicInfo(meter.subnet_ids[readingsMeter], meter.device_ids[readingsMeter]);
        } else if (!(stepBits & MeterConsumption)) {
            if (blockMeter >= 0)
                fn_energy_meter_getConsumption(meter.subnet_ids[blockMeter], meter.device_ids[blockMeter],
                                               consumptionBlock);
        }
        break;
    // The record counts channels from 1 and the bus from 0, hence channel - 1; handleThreePhase
    // compares replies with the same value.
    case 2:
        if (!(stepBits & PhaseClock))
            fn_energy_meter_getTime(s, d);
        else if (!(stepBits & PhaseParameters))
            fn_energy_meter_get3PhaseMeterParameters(s, d, meter.channel - 1);
        else if (!(stepBits & PhaseReadings))
            fn_energy_meter_get3PhaseMeterBasicInfo(s, d, meter.channel - 1);
        else if (!(stepBits & PhaseConsumption))
            fn_energy_meter_get3PhaseMeterConsumption(s, d, meter.channel - 1, consumptionBlock);
        break;
    }
}

// Marks steps and asks for the next one if that changed something. Several bits at once skip steps
// that need no query. Callers pass 0 when they set the bit themselves or moved on within a step,
// for example from block 4 to block 5.
void EnergyMeterItem::stepDone(quint32 bits)
{
    const quint32 before = stepBits;
    stepBits |= bits;
    // A reply to a step already done asks nothing (the consumption blocks, bits 0, keep
    // their own count).
    if ((bits == 0 || stepBits != before) && beginNextStep())
        sendQuery();
}

// A record with three meters names them together, because the text does not tell which one failed
// to answer.
QString EnergyMeterItem::lostConnectionText() const
{
    if (kind() == 1 && meterCount == 3)
        return tr("%1-%2,%3-%4 or %5-%6 lost connection")
            .arg(meter.subnet_ids[0])
            .arg(meter.device_ids[0])
            .arg(meter.subnet_ids[1])
            .arg(meter.device_ids[1])
            .arg(meter.subnet_ids[2])
            .arg(meter.device_ids[2]);
    if (kind() == 1)
        return tr("%1-%2 lost connection").arg(meter.subnet_ids[0]).arg(meter.device_ids[0]);
    return tr("%1-%2 lost connection").arg(meter.subnet_id).arg(meter.device_id);
}

// Three-phase replies are split off here because they start with a channel byte, where the others
// start with the sub-command; the same byte positions mean different things.
void EnergyMeterItem::handleReply(const ReplyFrame& reply)
{
    if (reply.opcode == kClockReply)
        handleClock(reply);
    else if (reply.opcode == kMeterDataReply && kind() == 2)
        handleThreePhase(reply);
    else if (reply.opcode == kMeterDataReply)
        handleMeterData(reply);
}

// Stores the meter's clock, which then stands still until the next clock reply. Month, hour and
// minute are what the pricing uses: month for season and chart, the other two for the time slot.
void EnergyMeterItem::handleClock(const ReplyFrame& reply)
{
    if (!isFromDevice(reply) || !reply.has(7) || reply.at(0) != kOk)
        return;
    // A panel's season needs its summer range (a late clock reply of an earlier cycle may come first).
    if (kind() == 0 && !(stepBits & PanelSummerRange))
        return;
    meterTime[0] = 2000 + reply.at(1);
    meterTime[1] = reply.at(2);
    meterTime[2] = reply.at(3);
    meterTime[3] = reply.at(4);
    meterTime[4] = reply.at(5);
    meterTime[5] = reply.at(6);
    // A date out of range is replaced as a whole, while the time of day is kept. A month of 13
    // becomes May 2005, so the season and the chart's month names still get a month from 1 to 12.
    if (meterTime[1] < 1 || meterTime[1] > 12 || meterTime[2] < 1 || meterTime[2] > 31) {
        meterTime[0] = 2005;
        meterTime[1] = 5;
        meterTime[2] = 18;
    }
    switch (kind()) {
    case 1:
        stepDone(MeterClock);
        break;
    case 2:
        stepDone(PhaseClock);
        break;
    default:
        // Must come before stepDone, which may at once send the price unit query with this season
        // in it. With a summer from 5 to 9, month 7 gives 0 and month 11 gives 1.
        seasonIndex = energySeasonOfMonth(meterTime[1], summerStartMonth, summerEndMonth);
        stepDone(PanelClock);
        break;
    }
}

// Copies text up to the first byte that is not printable ASCII. Since the buffer is zeroed first,
// the result is terminated as long as length is smaller than the buffer. Bytes 45 55 00 give "EU".
void EnergyMeterItem::setPriceUnit(const quint8* text, int length)
{
    std::memset(meter.price_unit, 0, sizeof meter.price_unit);
    for (int i = 0; i < length; ++i) {
        if (text[i] < 0x20 || text[i] > 0x7E)
            break;
        meter.price_unit[i] = char(text[i]);
    }
}

// Accepts replies from the configured device or one of the meters, then sorts them by sub-command.
// Each case tests its own length, status position and, where it matters, the exact sender.
void EnergyMeterItem::handleMeterData(const ReplyFrame& reply)
{
    if (!isFromDevice(reply) && !isFromMeter(reply, 0) && !isFromMeter(reply, 1) && !isFromMeter(reply, 2))
        return;
    if (!reply.has(2))
        return;
    const bool panel = kind() == 0;
    const quint8* c = reply.content;
    const quint8 sub = reply.at(0);
    switch (sub) {
    case 0xD2: // meter addresses
        if (!panel || !reply.has(9) || reply.at(1) != kOk)
            return;
        // Only a 3 means three meters; a 2, for example, is taken as 1.
        meterCount = reply.at(2) == 3 ? 3 : 1;
        // The three address pairs fill bytes 3 to 8, which is why nine bytes are needed even when
        // just one meter is in use.
        for (int n = 0; n < 3; ++n) {
            meter.subnet_ids[n] = reply.at(3 + 2 * n);
            meter.device_ids[n] = reply.at(4 + 2 * n);
        }
        stepDone(PanelAddresses);
        return;
    case 0xDC: // summer range, rental, calculation type
        if (!panel || !reply.has(3) || reply.at(2) != kOk)
            return;
        // Byte 1 tells which of the three settings follows. They differ in length, so each branch
        // asks for the bytes it reads: the float at 3 to 6 needs seven.
        if (reply.at(1) == 0x00 && reply.has(5)) {
            summerStartMonth = reply.at(3);
            summerEndMonth = reply.at(4);
            stepDone(PanelSummerRange);
        } else if (reply.at(1) == 0x01 && reply.has(7)) {
            meter.electricity_price = beFloat(c + 3);
            stepDone(PanelRental);
        } else if (reply.at(1) == 0x02 && reply.has(4)) {
            // An unknown type becomes 0, which prices by tiers alone.
            const int t = reply.at(3);
            calculationType = t == 1 || t == 2 ? t : 0;
            stepDone(PanelCalculationType);
        }
        return;
    case 0xD4: { // price unit, tier prices, time prices of a season
        // Filed by season: taken once the clock has set the season in force.
        if (!panel || !(stepBits & PanelClock) || !reply.has(4) || reply.at(3) != kOk)
            return;
        const int season = reply.at(1);
        const int what = reply.at(2);
        if (what == 0x02) {
            // A unit for the other season is dropped, as there is one unit for both.
            if (!reply.has(7) || season != seasonIndex)
                return;
            setPriceUnit(c + 4, 3);
            // Pricing by time alone needs no tier prices, so both tier price steps are marked
            // along with the unit and the next query asks for time prices.
            stepDone(calculationType == 1 ? (PanelPriceUnit | PanelTierPrices | PanelOtherTierPrices)
                                          : quint32(PanelPriceUnit));
        } else if (what == 0x00 && reply.has(20)) {
            // The season in force goes into the record copy, the other into its own field. Four
            // floats after four header bytes make the 20 bytes required.
            if (season == seasonIndex) {
                readFloats(c + 4, meter.ladder, 4);
                stepDone(PanelTierPrices);
            } else if (season == otherSeason()) {
                readFloats(c + 4, otherTierPrices, 4);
                // Pricing by tiers alone needs no time prices, so this reply also closes both time
                // price steps.
                stepDone(calculationType == 0 ? (PanelOtherTierPrices | PanelTimePrices | PanelOtherTimePrices)
                                              : quint32(PanelOtherTierPrices));
            }
        } else if (what == 0x01 && reply.has(20)) {
            if (season == seasonIndex) {
                readFloats(c + 4, timePrices, 4);
                stepDone(PanelTimePrices);
            } else if (season == otherSeason()) {
                readFloats(c + 4, otherTimePrices, 4);
                stepDone(PanelOtherTimePrices);
            }
        }
        return;
    }
    // Three 16-bit levels from byte 3 on, filed by season like the prices. They are stored as
    // received; the pricing functions put them in order.
    case 0xD8: { // tier power levels of a season
        if (!panel || !(stepBits & PanelClock) || !reply.has(9) || reply.at(2) != kOk)
            return;
        const int season = reply.at(1);
        if (season == seasonIndex) {
            readBounds(c + 3, meter.degree);
            stepDone(PanelTierPower);
        } else if (season == otherSeason()) {
            readBounds(c + 3, otherTierBounds);
            stepDone(PanelOtherTierPower);
        }
        return;
    }
    case 0xC9: // time slots, from meter 1
        if (!panel || !isFromMeter(reply, 0) || !reply.has(32) || reply.at(1) != kOk)
            return;
        // Ten slots of three bytes follow two header bytes: slot 9 lies at bytes 29 to 31, so 32
        // are needed.
        for (int i = 0; i < 10; ++i) {
            tariffSlots[i].kind = reply.at(2 + 3 * i);
            tariffSlots[i].hour = reply.at(3 + 3 * i);
            tariffSlots[i].minute = reply.at(4 + 3 * i);
        }
        stepDone(PanelTimeSlots);
        return;
    case 0x01:
        handleReadings(reply);
        return;
    default:
        // For these replies the sub-command is itself the block number.
        if (sub >= 0x03 && sub <= 0x0F)
            handleConsumption(reply);
        return;
    }
}

// Takes voltage, current and power from bytes 2, 6 and 10. With three meters the values are kept
// apart until the three have answered, then joined into one reading.
void EnergyMeterItem::handleReadings(const ReplyFrame& reply)
{
    if (!reply.has(14) || reply.at(1) != kOk)
        return;
    const quint8* c = reply.content;
    if (meterCount == 3) {
        bool taken = false;
        // The loop goes on after a match, so if two entries hold the same address one reply serves
        // both.
        for (int n = 0; n < 3; ++n) {
            if (!isFromMeter(reply, n))
                continue;
            phaseVoltage[n] = beFloat(c + 2);
            phaseCurrent[n] = beFloat(c + 6);
            phasePower[n] = beFloat(c + 10);
            basicInfoBits |= 1u << n;
            taken = true;
        }
        if (!taken)
            return;
        // Passing 0 lets sendQuery move on to the next meter while the readings step stays open.
        if (basicInfoBits != 0x7) {
            stepDone(0);
            return;
        }
        // Voltage is averaged, while current and power add up: 229, 230 and 231 give 230, and
        // currents of 1, 2 and 3 give 6.
        voltage = (phaseVoltage[0] + phaseVoltage[1] + phaseVoltage[2]) / 3;
        current = phaseCurrent[0] + phaseCurrent[1] + phaseCurrent[2];
        power = phasePower[0] + phasePower[1] + phasePower[2];
    } else if (meterCount == 1) {
        if (!isFromMeter(reply, 0))
            return;
        basicInfoBits |= 1;
        voltage = beFloat(c + 2);
        current = beFloat(c + 6);
        power = beFloat(c + 10);
    } else {
        return;
    }
    const quint32 bit = kind() == 0 ? quint32(PanelReadings) : quint32(MeterReadings);
    // A repeated reply does not start the counters over.
    const bool first = !(stepBits & bit);
    stepBits |= bit;
    updateStatus();
    if (first)
        consumptionBlock = 3;
    // The bit was set above, so passing it again would look like a repeat and ask nothing; 0 makes
    // the query go out.
    stepDone(0);
}

// Files one block of five counters. Only the block now expected is accepted, so a late or doubled
// reply can neither overwrite another block nor advance the count twice.
void EnergyMeterItem::handleConsumption(const ReplyFrame& reply)
{
    const int k = reply.at(0);
    if (k != consumptionBlock || !reply.has(22) || reply.at(1) != kOk)
        return;
    int n = -1;
    float* block = nullptr;
    if (meterCount == 1) {
        if (!isFromMeter(reply, 0))
            return;
        n = 0;
        // Blocks 3 to 15 go into rows 0 to 12.
        block = totalBlocks[k - 3];
    } else if (meterCount == 3) {
        // Block numbers repeat from meter to meter, so the sender must be the meter now being
        // read; otherwise its values would be counted as another's.
        n = pendingMeter(consumptionBits);
        if (n < 0 || !isFromMeter(reply, n))
            return;
        block = meterBlocks[n][k - 3];
    } else {
        return;
    }
    readFloats(reply.content + 2, block, 5);
    if (k < 15) {
        consumptionBlock = k + 1;
        stepDone(0);
        return;
    }
    // Block 15 closes this meter, and the count returns to 3 for the next one.
    consumptionBits |= 1u << n;
    consumptionBlock = 3;
    if (meterCount == 1 || consumptionBits == 0x7)
        consumptionComplete();
    else
        stepDone(0);
}

// Ends the cycle, so no further query is sent. finished has to be set before updateStatus, which
// shows no cost without it.
void EnergyMeterItem::consumptionComplete()
{
    stepBits |= kind() == 0 ? quint32(PanelConsumption)
                            : (kind() == 1 ? quint32(MeterConsumption) : quint32(PhaseConsumption));
    finished = true;
    tries = 0;
    // With three meters the rows are summed first, so that pricing sees one meter. The other cases
    // have written totalBlocks directly.
    if (kind() != 2 && meterCount == 3) {
        for (int b = 0; b < 13; ++b) {
            for (int i = 0; i < 5; ++i)
                totalBlocks[b][i] = meterBlocks[0][b][i] + meterBlocks[1][b][i] + meterBlocks[2][b][i];
        }
    }
    // Use is the difference between neighbouring rows: counters of 1250 and 1200 give 50 for the
    // latest month. Entry 0 later selects the tier for the present price.
    for (int i = 0; i < 5; ++i)
        monthUsage[i] = totalBlocks[0][i] - totalBlocks[1][i];
    updateStatus();
}

// Handles the replies of one three-phase channel. Byte 0 is the channel, byte 1 the sub-command
// and byte 2 the status, so data begins at byte 3. Replies for another channel of the same device
// are dropped.
void EnergyMeterItem::handleThreePhase(const ReplyFrame& reply)
{
    if (!isFromDevice(reply) && !isFromMeter(reply, 0) && !isFromMeter(reply, 1) && !isFromMeter(reply, 2))
        return;
    if (!reply.has(3) || reply.at(0) != quint8(meter.channel - 1) || reply.at(2) != kOk)
        return;
    const quint8* c = reply.content;
    const int sub = reply.at(1);
    if (sub == 0xBC) {
        // The seasons are filed by the meter's month: taken once the clock has been read.
        if (!(stepBits & PhaseClock) || !reply.has(116))
            return;
        summerStartMonth = reply.at(6);
        summerEndMonth = reply.at(7);
        meter.electricity_price = float(reply.at(8));
        const int t = reply.at(9);
        calculationType = t == 1 || t == 2 ? t : 0;
        setPriceUnit(c + 10, 4);
        // Both seasons arrive in one reply. They are held in locals because which one is in force
        // is known only after the summer range has been compared with the month.
        int summerBounds[3], otherBounds[3];
        float summerTime[4], otherTime[4], summerTier[4], otherTier[4];
        readBounds(c + 14, summerBounds);
        readFloats(c + 20, summerTime, 4);
        readFloats(c + 36, otherTime, 4);
        readFloats(c + 52, summerTier, 4);
        readFloats(c + 68, otherTier, 4);
        // These three levels lie apart from the summer ones and end at byte 115, hence the 116
        // bytes required.
        readBounds(c + 110, otherBounds);
        seasonIndex = energySeasonOfMonth(meterTime[1], summerStartMonth, summerEndMonth);
        const bool summer = seasonIndex == 0;
        // The season in force goes where updateStatus expects it, the other into the other*
        // fields. In season 1 the summer values therefore end up in otherTierBounds,
        // otherTimePrices and otherTierPrices.
        std::copy(summer ? summerBounds : otherBounds, (summer ? summerBounds : otherBounds) + 3, meter.degree);
        std::copy(summer ? summerTime : otherTime, (summer ? summerTime : otherTime) + 4, timePrices);
        std::copy(summer ? summerTier : otherTier, (summer ? summerTier : otherTier) + 4, meter.ladder);
        std::copy(summer ? otherBounds : summerBounds, (summer ? otherBounds : summerBounds) + 3, otherTierBounds);
        std::copy(summer ? otherTime : summerTime, (summer ? otherTime : summerTime) + 4, otherTimePrices);
        std::copy(summer ? otherTier : summerTier, (summer ? otherTier : summerTier) + 4, otherTierPrices);
        stepDone(PhaseParameters);
    } else if (sub == 0x65) {
        if (!reply.has(39))
            return;
        // One reply carries the three phases: nine floats after three header bytes make 39.
        readFloats(c + 3, phaseVoltage, 3);
        readFloats(c + 15, phaseCurrent, 3);
        readFloats(c + 27, phasePower, 3);
        voltage = (phaseVoltage[0] + phaseVoltage[1] + phaseVoltage[2]) / 3;
        current = phaseCurrent[0] + phaseCurrent[1] + phaseCurrent[2];
        power = phasePower[0] + phasePower[1] + phasePower[2];
        const bool first = !(stepBits & PhaseReadings);
        stepBits |= PhaseReadings;
        updateStatus();
        if (first)
            consumptionBlock = 3;
        stepDone(0);
    } else if (sub >= 100 + 3 && sub <= 100 + 15) {
        // The sub-command is 100 plus the block number: 107 is block 7, stored in row 4.
        const int k = sub - 100;
        if (k != consumptionBlock || !reply.has(23))
            return;
        readFloats(c + 3, totalBlocks[k - 3], 5);
        if (k < 15) {
            consumptionBlock = k + 1;
            stepDone(0);
            return;
        }
        consumptionComplete();
    }
}

float EnergyMeterItem::getPriceByTime() const
{
    return energyPriceByTime(tariffSlots, timePrices, meterTime[3], meterTime[4]);
}

// Shows the readings alone until the counters are complete, then adds cost per hour and chart. It
// is called only after readings or blocks have been stored, so the readings are passed as valid.
void EnergyMeterItem::updateStatus()
{
    const QString unit = QString::fromUtf8(meter.price_unit);
    if (!finished) {
        basicItem->setBasicInfo(voltage, current, power, 0, unit, true, false);
        return;
    }
    const float price =
        energyPriceInForce(calculationType, monthUsage[0], meter.ladder, meter.degree, getPriceByTime());
    // The price applies to a thousand units of power: 1500 at a price of 0.2 costs 0.3 an hour.
    const float perHour = power / 1000 * price;

    energyCostInput input;
    input.type = kind();
    input.calculationType = calculationType;
    input.seasonIndex = seasonIndex;
    input.summerStartMonth = summerStartMonth;
    input.summerEndMonth = summerEndMonth;
    // The record copy holds tier prices and levels of the season in force, so inForce is filled
    // partly from it and partly from the item.
    std::copy(meter.ladder, meter.ladder + 4, input.inForce.tierPrices);
    std::copy(meter.degree, meter.degree + 3, input.inForce.tierBounds);
    std::copy(timePrices, timePrices + 4, input.inForce.timePrices);
    std::copy(otherTierPrices, otherTierPrices + 4, input.other.tierPrices);
    std::copy(otherTierBounds, otherTierBounds + 3, input.other.tierBounds);
    std::copy(otherTimePrices, otherTimePrices + 4, input.other.timePrices);
    input.fixedCharge = meter.electricity_price;
    std::memcpy(input.totalBlocks, totalBlocks, sizeof totalBlocks);

    historyRecord records[12];
    energyMonthlyCosts(input, meterTime[1], records);
    drawChart(records);
    basicItem->setBasicInfo(voltage, current, power, perHour, unit, true, true);
}

void EnergyMeterItem::drawChart(historyRecord* records)
{
    QAbstractBarSeries* series = firstBarSeries(chartView);
    QBarSet* set = firstBarSet(series);
    if (!set)
        return;
    set->setLabel(QString::asprintf("%s", meter.price_unit));
    // The old bars must go first, or the new twelve would be added behind them.
    set->remove(0, set->count());

    float largest = 0;
    for (int i = 0; i < 12; ++i)
        largest = std::max(largest, records[i].cost);
    if (auto* axisY = firstAxis<QValueAxis>(series, Qt::Vertical))
        axisY->setRange(0, energyChartAxisEnd(largest));

    auto* axisX = firstAxis<QBarCategoryAxis>(series, Qt::Horizontal);
    // The axis ignores a category it already holds, so without clearing, the month names would
    // keep their old order.
    if (axisX)
        axisX->clear();
    QStringList names;
    // Record 0 is the present month, so counting down puts the oldest month on the left.
    for (int i = 11; i >= 0; --i) {
        names << tr(energyMonthShortName(records[i].month));
        // Rounds to one decimal by way of text: 12.34 becomes 12.3. Both conversions use a decimal
        // point whatever the locale.
        set->append(QString::asprintf("%.1f", double(records[i].cost)).toDouble());
    }
    if (axisX)
        axisX->append(names);
}

// Takes away only the bars; axis range and month names stay until the next drawChart.
void EnergyMeterItem::resetChart()
{
    if (QBarSet* set = firstBarSet(firstBarSeries(chartView)))
        set->remove(0, set->count());
}

void EnergyMeterItem::paintEvent(QPaintEvent* event)
{
    {
        // The inner braces end this painter before the base handler runs, as a widget may have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip cuts the filled rectangle to corners of radius 10.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        painter.setPen(backgroundColor);
        painter.setBrush(backgroundColor);
        painter.drawRect(rect());
    }
    QWidget::paintEvent(event);
}
