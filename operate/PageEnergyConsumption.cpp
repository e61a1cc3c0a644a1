/*
 * Reads a channel's consumption from a bus device in two steps and draws it as bars. Entering the
 * page or pressing refresh starts two timers: the poll timer repeats the request that is still
 * unanswered, and the finish timer watches the flags and closes the refresh strip. Replies arrive
 * through the shared socket object, are checked and decoded, and set those flags. The power reply
 * has to come first, because it supplies the ratio that turns counts into energy. Switching
 * between energy and price redraws from the data already held.
 */
#include "PageEnergyConsumption.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QValueAxis>
#include <cstdio>
#include <cstring>

#include "IconLabel.h"
#include "PageForm.h"
#include "items/BarChart.h"
#include "items/DeviceItem.h"
#include "items/EnergyPricing.h"
#include "link/BroadcastSocket.h"
#include "link/EnergyMeterCommands.h"
#include "link/Frames.h"
#include "link/Opcodes.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialRadioButton.h"
#include "shell/RefreshingCtrl.h"
#include "store/ProjectList.h"

using namespace QtCharts;

namespace
{
constexpr quint16 kExtendedReply = Opcode::extendedCommandReply;
// The first content byte of a reply, which tells the power, day and month answers apart.
constexpr quint8 kPower = 0x34;
constexpr quint8 kDays = 0x30;
constexpr quint8 kMonths = 0x32;
// Both kinds of reply must carry this status byte, or they are ignored.
constexpr quint8 kOk = 0xF8;
// Requests per step before the page gives up.
constexpr int kRetries = 10;
const QColor kBackground(38, 52, 64);

// The figure as printed with that many decimals and read back.
double rounded(double value, int decimals)
{
    // Going through text makes the number equal to its printed form: 2.46 with one decimal becomes
    // 2.5. Any count other than 1 means two decimals.
    return QString::asprintf(decimals == 1 ? "%.1f" : "%.2f", value).toDouble();
}

// High byte first: the bytes 01 2C give 300.
quint16 be16(const quint8* p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const quint8* p)
{
    // Each byte is widened before the shift, because 0x80 or more shifted by 24 does not fit a
    // signed int.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Records are assigned to days in the time zone of this computer, the same zone that today() uses.
QDate localDate(quint32 time)
{
    return QDateTime::fromSecsSinceEpoch(qint64(time), Qt::LocalTime).date();
}
} // namespace

PageEnergyConsumption::PageEnergyConsumption(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageEnergyConsumption"))
{
    ui->setupUi(this);

    refreshingCtrl = new RefreshingCtrl(nullptr);
    refreshingCtrl->hide();

    radioButtonMonthly = new QtMaterialRadioButton(tr("Monthly"));
    radioButtonAnnually = new QtMaterialRadioButton(tr("Annualy"));
    auto* group = new QButtonGroup(this);
    group->addButton(radioButtonMonthly, 0);
    group->addButton(radioButtonAnnually, 1);
    radioButtonMonthly->setChecked(true);
    // The clicked signal is used because setChecked() does not emit it, so selecting a period in
    // code starts no request.
    connect(radioButtonMonthly, &QAbstractButton::clicked, this,
            &PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked);
    connect(radioButtonAnnually, &QAbstractButton::clicked, this,
            &PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked);

    labelRefresh = iconLabel(tr(":/myImages/png/shuaxin.png"), 36, 36, tr("Refresh Energy Consumption"));
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageEnergyConsumption::labelRefresh_pressed);

    pushButtonConsumptionPrice = new QtMaterialFlatButton(tr("Consumption[KW/H]"), Material::RaisedPrimaryPreset);
    pushButtonConsumptionPrice->setFixedWidth(250);
    connect(pushButtonConsumptionPrice, &QAbstractButton::clicked, this,
            &PageEnergyConsumption::pushButtonConsumptionPrice_clicked);

    // drawChart() relies on this chart having a bar set, a category axis and a value axis, and
    // draws nothing if one is missing. The view takes ownership of the chart.
    QChart* chart = makeBarChart(20, kBackground);

    m_chartView = new QChartView(chart);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAutoFillBackground(true);
    QPalette palette = m_chartView->palette();
    palette.setBrush(QPalette::All, QPalette::Window, kBackground);
    m_chartView->setPalette(palette);

    auto* radios = new QGridLayout;
    radios->setSizeConstraint(QLayout::SetNoConstraint);
    radios->setSpacing(20);
    radios->addWidget(radioButtonMonthly, 0, 0);
    radios->addWidget(radioButtonAnnually, 0, 1);
    radios->setRowStretch(1, 1);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(refreshingCtrl, 0, 0);
    layout->addWidget(labelRefresh, 1, 0, Qt::AlignRight);
    layout->addLayout(radios, 2, 0, Qt::AlignCenter);
    layout->addWidget(pushButtonConsumptionPrice, 3, 0);
    layout->addWidget(m_chartView, 4, 0);
    layout->setRowStretch(4, 1);
    setLayout(layout);

    finishTimer.setInterval(100);
    pollTimer.setInterval(pollInterval);
    connect(&finishTimer, &QTimer::timeout, this, &PageEnergyConsumption::finishRefresh);
    connect(&pollTimer, &QTimer::timeout, this, &PageEnergyConsumption::slotsGetStatus);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, &PageEnergyConsumption::stopRefresh);
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &PageEnergyConsumption::closeForProject);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &PageEnergyConsumption::dataIsComming);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageEnergyConsumption::slotsPageEnter);
}

PageEnergyConsumption::~PageEnergyConsumption()
{
    delete ui;
}

void PageEnergyConsumption::setClock(std::function<QDateTime()> c)
{
    // An empty function brings back the system clock, see today().
    clock = std::move(c);
}

void PageEnergyConsumption::setPollInterval(int ms)
{
    // Zero or a negative value falls back to one second, since a zero interval would fire without
    // pause.
    pollInterval = ms > 0 ? ms : 1000;
    pollTimer.setInterval(pollInterval);
}

QDate PageEnergyConsumption::today() const
{
    return (clock ? clock() : QDateTime::currentDateTime()).toLocalTime().date();
}

// Looked up in the chart on each call, and null when the first series is missing, is no bar series
// or has no set.
QBarSet* PageEnergyConsumption::barSet() const
{
    QChart* chart = m_chartView->chart();
    if (chart->series().isEmpty())
        return nullptr;
    auto* series = qobject_cast<QBarSeries*>(chart->series().first());
    if (!series || series->barSets().isEmpty())
        return nullptr;
    return series->barSets().first();
}

QBarCategoryAxis* PageEnergyConsumption::categoryAxis() const
{
    const auto axes = m_chartView->chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
}

QValueAxis* PageEnergyConsumption::valueAxis() const
{
    const auto axes = m_chartView->chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

// The id holds subnet, device and channel: "1-20-3" gives 1, 20 and 3. The view returns to monthly
// and energy before the first request, because the checked button decides which records are asked
// for.
void PageEnergyConsumption::slotsPageEnter(QString name, QString id)
{
    if (!isVisible())
        return;
    initializing = true;
    deviceName = name;
    const QByteArray address = id.toLatin1();
    std::sscanf(address.constData(), "%d-%d-%d", &subnetId, &deviceId, &channel);
    showPrice = false;
    radioButtonMonthly->setChecked(true);
    pushButtonConsumptionPrice->setText(tr("Consumption[KW/H]"));
    // The power list must go before the refresh starts: a list that is not empty counts as
    // received, and the ratios of the previous device would be used for this one.
    powerList.clear();
    recordList.clear();
    resetChart();
    labelRefresh_pressed();
    initializing = false;
}

// A power list already held is reused, so a repeated refresh or a change of period asks only for
// the records.
void PageEnergyConsumption::labelRefresh_pressed()
{
    finishTimer.stop();
    refreshingCtrl->startRefresh(QString::asprintf("%d_%d_%d_energy_consumption", subnetId, deviceId, channel));
    retryCount = 0;
    powerReceived = !powerList.isEmpty();
    consumptionReceived = false;
    drawnThisRefresh = false;
    pollTimer.stop();
    // The first request goes out at once; the timer started after it handles the repeats.
    slotsGetStatus();
    pollTimer.start(pollInterval);
    finishTimer.start(100);
}

bool PageEnergyConsumption::isChannelMissing() const
{
    // Channels count from 1: with four entries, channel 4 is the last one present and 5 is
    // missing. Before the power reply nothing is known, so the answer is false.
    return powerReceived && (channel < 1 || channel > powerList.size());
}

// One step of the poll: stop when there is nothing left to ask, give up after ten sends, otherwise
// send the request that is due. At one second per tick and without any answer, the sends fall at 0
// to 9 seconds and the notice comes at 10.
void PageEnergyConsumption::slotsGetStatus()
{
    if (consumptionReceived || isChannelMissing()) {
        pollTimer.stop();
        return;
    }
    if (retryCount >= kRetries) {
        pollTimer.stop();
        emit gl_socket.signalsInformation(tr("%1 lost connection").arg(deviceName));
        return;
    }
    if (powerReceived)
        readEnergyConsumption();
    else
        readEnergyPower();
    ++retryCount;
}

void PageEnergyConsumption::finishRefresh()
{
    // The finish timer stops itself on a hidden page; entering the page again starts a new
    // refresh.
    if (isHidden()) {
        finishTimer.stop();
        return;
    }
    if (consumptionReceived || isChannelMissing()) {
        finishTimer.stop();
        // Success only with a chart to show; an answer with nothing to draw says why.
        if (!drawnThisRefresh)
            emit gl_socket.signalsInformation(nothingToDrawText());
        refreshingCtrl->stopRefresh(drawnThisRefresh);
    } else if (retryCount >= kRetries && !pollTimer.isActive()) {
        // No answer to the last send either (the poll stopped at the tick after it): the strip
        // folds away; the poll shows the notice.
        finishTimer.stop();
        refreshingCtrl->stopRefresh(false);
    }
}

QString PageEnergyConsumption::nothingToDrawText() const
{
    if (isChannelMissing())
        return tr("%1: the device has no channel %2").arg(deviceName).arg(channel);
    return tr("%1 has no consumption records").arg(deviceName);
}

void PageEnergyConsumption::stopRefresh()
{
    retryCount = 0;
    consumptionReceived = false;
    powerReceived = !powerList.isEmpty();
    pollTimer.stop();
}

// stopRefresh() sets the retry counter to 0, and finishRefresh() needs that counter to recognise a
// failed read. The finish timer and the strip are therefore ended here directly.
void PageEnergyConsumption::closeForProject()
{
    stopRefresh();
    finishTimer.stop();
    refreshingCtrl->stopRefresh(false);
}

void PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked()
{
    if (initializing)
        return;
    // The old bars belong to the other period, so they go before the new records are requested.
    resetChart();
    labelRefresh_pressed();
}

void PageEnergyConsumption::pushButtonConsumptionPrice_clicked()
{
    // Only the unit changes, so the chart is redrawn without a request.
    showPrice = !showPrice;
    pushButtonConsumptionPrice->setText(showPrice ? tr("Price") : tr("Consumption[KW/H]"));
    drawChart();
}

void PageEnergyConsumption::readEnergyPower()
{
    fn_energy_consumption_getPower(subnetId, deviceId);
}

void PageEnergyConsumption::readEnergyConsumption()
{
    // The annual button selects month records; otherwise the device is asked for days.
    fn_energy_consumption_getConsumption(subnetId, deviceId, channel, radioButtonAnnually->isChecked());
}

// Sees the traffic of all devices, so a packet has to pass in turn: the frame check, parsing, the
// sender's address, the opcode and at least one content byte. Only then is the first byte used to
// choose the decoder.
void PageEnergyConsumption::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0 || !isVisible())
        return;
    quint8 buffer[Frame::kBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    // Longer input is cut to the buffer size; shorter input leaves zeros behind it.
    const qlonglong n = recvLength < Frame::kBufferSize ? recvLength : Frame::kBufferSize;
    std::memcpy(buffer, recvBuff, size_t(n));
    if (!gl_socket.checkRecvBuff_0xAAAA(buffer, n))
        return;
    ReplyFrame reply;
    if (!ReplyFrame::parse(buffer, n, reply) || !reply.isFrom(subnetId, deviceId) || reply.opcode != kExtendedReply
        || !reply.has(1))
        return;
    const quint8 sub = reply.at(0);
    if (sub == kPower)
        readEnergyPowerReply(reply);
    else if (sub == kDays || sub == kMonths)
        readEnergyConsumptionReply(reply);
}

void PageEnergyConsumption::readEnergyPowerReply(const ReplyFrame& reply)
{
    // [34 status n, n ratios, n today counts]
    if (!reply.has(3) || reply.at(1) != kOk)
        return;
    const int n = reply.at(2);
    // The two blocks of 16-bit values take 4 bytes per channel. With n = 2 the reply needs 11
    // bytes: ratios at 3 to 6, today's counts at 7 to 10.
    if (!reply.has(3 + 4 * n))
        return;
    QList<channelPower> list;
    for (int i = 0; i < n; ++i)
        list.append({be16(reply.content + 3 + 2 * i), be16(reply.content + 3 + 2 * n + 2 * i)});
    // Replaced in one go after the length check, so a short reply leaves the old list untouched.
    powerList = list;
    powerReceived = true;
    // The count starts again so that the records step gets its own ten polls.
    retryCount = 0;
    // With records already here, a further power reply only refreshes the figures. Otherwise the
    // records are requested at once instead of at the next poll.
    if (consumptionReceived)
        drawChart();
    else if (!isChannelMissing()) // a channel the device does not have has no records to ask for
        readEnergyConsumption();
}

void PageEnergyConsumption::readEnergyConsumptionReply(const ReplyFrame& reply)
{
    // [30|32 channel-1 status, 4 bytes, m, m records: tag, time (4), value (2)]
    if (!reply.has(8) || channel < 1 || reply.at(1) != quint8(channel - 1) || reply.at(2) != kOk)
        return;
    // Only the answer to the request of this refresh: after the power reply, of the period shown.
    const quint8 asked = radioButtonAnnually->isChecked() ? kMonths : kDays;
    if (!powerReceived || reply.at(0) != asked)
        return;
    const int m = reply.at(7);
    // Seven bytes per record after a head of eight: 30 records need 218 bytes.
    if (!reply.has(8 + 7 * m))
        return;
    QList<EnergyConsumption::consumptionRecord> list;
    for (int i = 0; i < m; ++i) {
        // Within a record the tag is at 0, the time at 1 to 4 and the value at 5 and 6.
        const quint8* r = reply.content + 8 + 7 * i;
        EnergyConsumption::consumptionRecord record;
        record.tag = r[0];
        record.time = be32(r + 1);
        record.value = be16(r + 5);
        list.append(record);
    }
    recordList = list;
    // Set even when m is 0. drawChart() then returns without drawing, and finishRefresh() reports
    // that there are no records.
    consumptionReceived = true;
    drawChart();
}

double PageEnergyConsumption::priceFactor() const
{
    QString project, text;
    if (!getCurrentProject(project) || !getProjectNode(project, "electricity_price", text))
        return 0;
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    return ok ? price : 0;
}

// Returns before changing anything when data or a part of the chart is missing; drawnThisRefresh
// then stays as it was. Otherwise labels, bars and axis range are all rebuilt from the two lists.
void PageEnergyConsumption::drawChart()
{
    if (powerList.isEmpty() || recordList.isEmpty() || channel < 1 || channel > powerList.size())
        return;
    QBarSet* set = barSet();
    QBarCategoryAxis* categories = categoryAxis();
    QValueAxis* values = valueAxis();
    if (!set || !categories || !values)
        return;

    // Read on each draw, so a changed price shows at the next redraw.
    const double price = priceFactor();
    const channelPower power = powerList.at(channel - 1);
    const quint32 ratio = quint32(power.ratio);
    const bool annual = radioButtonAnnually->isChecked();
    const QDate now = today();

    set->setLabel(deviceName);
    set->remove(0, set->count());

    // The displayed period.
    const QDate firstDay = now.addDays(-29);
    // Both periods include today: on 15 March 2024 the days start at 15 February and the months at
    // April 2023.
    const QDate firstMonth = QDate(now.year(), now.month(), 1).addMonths(-11);
    // Numbers months without a break across the year: December 2023 is 24287 and January 2024 is
    // 24288.
    auto monthIndex = [](const QDate& d) { return d.year() * 12 + d.month() - 1; };
    auto inPeriod = [&](const QDate& d) {
        if (annual)
            return monthIndex(d) >= monthIndex(firstMonth) && monthIndex(d) <= monthIndex(now);
        return d >= firstDay && d <= now;
    };

    // Value axis.
    const double base = annual ? 200 : 20;
    // The peak is rounded to one decimal and the bars to two, and in both cases the energy is
    // rounded before the price is applied. At a price of 2, 2.46 kWh counts as 5.0 for the axis
    // and is drawn as 4.92.
    double peak = 0;
    auto peakFigure = [&](quint32 count) {
        double figure = rounded(energyOfCount(count, ratio), 1);
        if (showPrice)
            figure = rounded(figure * price, 1);
        return figure;
    };
    for (const EnergyConsumption::consumptionRecord& r : recordList) {
        const double figure = peakFigure(r.value);
        // Records outside the period have no bar, so they must not stretch the axis.
        if (figure > peak && inPeriod(localDate(r.time)))
            peak = figure;
    }
    if (!annual) // today's bar comes from the power reply
        peak = std::max(peak, peakFigure(quint32(power.today)));
    values->setRange(0, energyConsumptionAxisEnd(peak, base));

    // Bars.
    QStringList labels;
    QList<qreal> bars;
    auto barFigure = [&](quint32 count) {
        double figure = rounded(energyOfCount(count, ratio), 2);
        if (showPrice)
            figure = rounded(figure * price, 2);
        return figure;
    };
    // Every month gets a bar, 0 when it has no record, so bars and labels stay in step. If several
    // records fall into one month, the first in the list counts.
    if (annual) {
        for (int i = 0; i < 12; ++i) {
            const QDate month = firstMonth.addMonths(i);
            labels << QString::asprintf("%d/%d", month.year(), month.month());
            double figure = 0;
            for (const EnergyConsumption::consumptionRecord& r : recordList) {
                const QDate d = localDate(r.time);
                if (d.year() == month.year() && d.month() == month.month()) {
                    figure = barFigure(r.value);
                    break;
                }
            }
            bars << figure;
        }
    } else {
        // Only the first day after a change of month carries the month: from 28 April the labels
        // run 28, 29, 30, 5/1, 2.
        bool monthMarked = false;
        for (int i = 0; i < 30; ++i) {
            const QDate day = firstDay.addDays(i);
            if (!monthMarked && day.month() != firstDay.month()) {
                monthMarked = true;
                labels << QString::asprintf("%d/%d", day.month(), day.day());
            } else {
                labels << QString::asprintf("%d", day.day());
            }
            double figure = 0;
            // The last of the 30 bars is today, taken from the power reply even if a record for
            // today exists.
            if (i == 29) {
                figure = barFigure(quint32(power.today));
            } else {
                for (const EnergyConsumption::consumptionRecord& r : recordList) {
                    if (localDate(r.time) == day) {
                        figure = barFigure(r.value);
                        break;
                    }
                }
            }
            bars << figure;
        }
    }
    // The category axis drops repeated texts (the 9th of two months): a repeat gets
    // zero-width spaces, so that every bar keeps its place and its label.
    for (int i = 0; i < labels.size(); ++i) {
        // indexOf() finds the first equal text, so the loop ends once label i is the first of its
        // kind.
        while (labels.indexOf(labels.at(i)) < i)
            labels[i].append(QChar(0x200B));
    }
    // append() adds to what is there, so the categories of the last draw have to go first.
    categories->clear();
    categories->append(labels);
    set->append(bars);
    // Tells finishRefresh() that this refresh ended with a chart.
    drawnThisRefresh = true;
}

// Removes only the bars; the axis range and the labels stay until the next draw.
void PageEnergyConsumption::resetChart()
{
    if (QBarSet* set = barSet())
        set->remove(0, set->count());
}
