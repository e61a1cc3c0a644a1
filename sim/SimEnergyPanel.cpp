/*
 * Answers clock and tariff requests from a State that the panel object and the device's handler
 * share. The setters store values nearly unchecked, and the handler shapes them when it replies,
 * padding or cutting lists to the fixed number of fields. The first request byte picks the group
 * of settings, and the next ones pick an item or a season. The meters are known here only by their
 * addresses; their readings are not fetched or summed.
 */
#include "sim/SimEnergyPanel.h"

#include "link/Opcodes.h"

#include "sim/SimEnergyMeter.h"

struct SimEnergyPanel::State {
    QDateTime clock;
    QVector<QPair<quint8, quint8>> meters;
    int summerFirst = 6;
    int summerLast = 9;
    float rental = 10.0f;
    int calculationType = 2;
    QByteArray unit[2] = {"USD", "USD"};
    QVector<float> tierPrices[2] = {{0.5f, 0.6f, 0.7f, 0.8f}, {0.4f, 0.5f, 0.6f, 0.7f}};
    QVector<float> timePrices[2] = {{0.3f, 0.2f, 0.1f, 0.05f}, {0.25f, 0.15f, 0.1f, 0.05f}};
    QVector<int> tierBounds[2] = {{200, 400, 600}, {150, 300, 500}};
};

SimEnergyPanel::SimEnergyPanel(SimDevice& device) : d(std::make_shared<State>())
{
    // Captured by value, so the State lives as long as either the handler or a panel object holds
    // it.
    std::shared_ptr<State> s = d;
    // A false return can leave replyOpcode set and c partly filled, because some selectors are
    // rejected after the reply has been started. The content counts only when the handler returns
    // true.
    device.setHandler([s](const SimFrame& r, quint16& replyOpcode, QByteArray& c) {
        c.clear();
        if (r.opcode == Opcode::readDeviceTime) {
            replyOpcode = Opcode::reply(Opcode::readDeviceTime);
            c = SimEnergy::clockContent(s->clock);
            return true;
        }
        if (r.opcode != Opcode::readMeterData || r.content.isEmpty())
            return false;
        replyOpcode = Opcode::reply(Opcode::readMeterData);
        const QByteArray& q = r.content;
        const quint8 sub = quint8(q[0]);
        if (sub == 0xD2) {
            // The count byte is 3 for exactly three meters and otherwise 1, also for an empty
            // list, whose addresses then go out as zeros. Three address pairs follow in either
            // case, so the reply has 9 bytes.
            c.append(char(0xD2)).append(char(0xF8)).append(char(s->meters.size() == 3 ? 3 : 1));
            for (int i = 0; i < 3; ++i) {
                const auto m = i < s->meters.size() ? s->meters[i] : qMakePair(quint8(0), quint8(0));
                c.append(char(m.first)).append(char(m.second));
            }
            return true;
        }
        if (sub == 0xDC && q.size() >= 2) {
            const quint8 what = quint8(q[1]);
            // The selector is echoed before the 0xF8 byte here, and D4 echoes two bytes before it,
            // so the data starts at a different offset in each group.
            c.append(char(0xDC)).append(char(what)).append(char(0xF8));
            if (what == 0x00)
                c.append(char(s->summerFirst)).append(char(s->summerLast));
            else if (what == 0x01)
                SimEnergy::appendFloat(c, s->rental);
            else if (what == 0x02)
                c.append(char(s->calculationType));
            else
                return false;
            return true;
        }
        if (sub == 0xD4 && q.size() >= 3) {
            const int season = quint8(q[1]);
            const quint8 what = quint8(q[2]);
            // season comes from an unsigned byte and cannot be negative, so this one test keeps it
            // inside the two-element arrays.
            if (season > 1)
                return false;
            c.append(char(0xD4)).append(char(season)).append(char(what)).append(char(0xF8));
            if (what == 0x02) {
                // Forces exactly three bytes: "kr" becomes 6B 72 FF, and "EURO" is cut to "EUR".
                c.append(s->unit[season].leftJustified(3, char(0xFF), true));
            } else if (what == 0x00 || what == 0x01) {
                const QVector<float>& prices = what == 0x00 ? s->tierPrices[season] : s->timePrices[season];
                // Four prices are sent whatever the list holds; missing ones are 0 and extra ones
                // are left out, which makes a reply of 4 + 16 = 20 bytes.
                for (int i = 0; i < 4; ++i)
                    SimEnergy::appendFloat(c, i < prices.size() ? prices[i] : 0.0f);
            } else {
                return false;
            }
            return true;
        }
        if (sub == 0xD8 && q.size() >= 2) {
            const int season = quint8(q[1]);
            if (season > 1)
                return false;
            c.append(char(0xD8)).append(char(season)).append(char(0xF8));
            // Three bounds as 16-bit words, so 200 goes out as 00 C8 and the reply has 9 bytes.
            for (int i = 0; i < 3; ++i)
                SimEnergy::appendWord(c, i < s->tierBounds[season].size() ? s->tierBounds[season][i] : 0);
            return true;
        }
        return false;
    });
}

void SimEnergyPanel::setClock(const QDateTime& clock) { d->clock = clock; }
void SimEnergyPanel::setMeters(const QVector<QPair<quint8, quint8>>& meters) { d->meters = meters; }

void SimEnergyPanel::setSummerRange(int firstMonth, int lastMonth)
{
    d->summerFirst = firstMonth;
    d->summerLast = lastMonth;
}

void SimEnergyPanel::setRental(float rental) { d->rental = rental; }
void SimEnergyPanel::setCalculationType(int type) { d->calculationType = type; }

// As in the other season setters, a season other than 0 or 1 is ignored and the old value stays.
void SimEnergyPanel::setPriceUnit(int season, const QByteArray& unit)
{
    if (season == 0 || season == 1)
        d->unit[season] = unit;
}

void SimEnergyPanel::setTierPrices(int season, const QVector<float>& prices)
{
    if (season == 0 || season == 1)
        d->tierPrices[season] = prices;
}

void SimEnergyPanel::setTimePrices(int season, const QVector<float>& prices)
{
    if (season == 0 || season == 1)
        d->timePrices[season] = prices;
}

void SimEnergyPanel::setTierBounds(int season, const QVector<int>& bounds)
{
    if (season == 0 || season == 1)
        d->tierBounds[season] = bounds;
}
