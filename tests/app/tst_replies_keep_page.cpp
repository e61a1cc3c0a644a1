// A device's reply never moves the page, on an X display of the test's own (the whole program on
// a 1024 x 600 panel, the demonstration house against the simulator's default devices), with no
// window manager and, in a second run, under one. The climate page is scrolled so that a tile
// shows, its set-point track is tapped by the display's pointer (which gives the track the
// keyboard's focus, as on a real display), and then the unit's answer hides the track: the
// command gives up against a silent unit and the read after it finds the unit off, or a reply to
// another program's read says the unit is off or blows only air. The page stays where the user
// left it. A Tab still brings the next control into sight.

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <type_traits>

#include "DemoPanelTest.h"
#include "PageCanvases.h"
#include "items/ACItem.h"
#include "items/ClimateItem.h"
#include "items/FloorHeatItem.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "shell/RefreshingCtrl.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "support/HandTicks.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

namespace
{
// Only a guard against input, replies or frames that never come: what comes ends the wait.
const int kGuardMs = 30000;
// A command gives up after ten sends a second apart; the read after it takes as long again.
const int kGiveUpGuardMs = 60000;
// The unit's mode that blows air only: it has no set point.
const quint8 kModeFan = 2;
// Frames drawn after the reply before the page is judged.
const int kFrames = 5;
} // namespace

class RepliesKeepPage : public DemoPanelTest
{
    Q_OBJECT

public:
    using DemoPanelTest::DemoPanelTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void replyHidingTappedTrack_data();
    void replyHidingTappedTrack();
    void tabBringsNextControlIntoSight();

private:
    // The page's first climate tile of the type (an air conditioner of a panel), every tile
    // showing its device's state, its set point shown (the unit switched on where it stands if
    // it was not); null if none.
    template<typename Climate>
    Climate* climateOn(PageDeviceOperate* page);
    // The unit's state in the simulator as the device reports it, on or off (and the mode).
    void setUnit(ClimateItem* tile, bool on, int mode = -1);
    // The reply the unit gives to a read of its state by another program, sent to this one.
    bool sendStateReply(ClimateItem* tile);
    // The frames of the opcode (0: of any) the simulator received for the tile's device, in order.
    QList<SimFrame> framesTo(ClimateItem* tile, quint16 opcode) const;
    // Some frames drawn: whatever the reply set going has run.
    void drawFrames();
};

void RepliesKeepPage::initTestCase()
{
    startOnPanel(kPanelWidth, kPanelHeight, kGuardMs);
}

void RepliesKeepPage::cleanupTestCase()
{
    closePanel();
}

// A step that failed leaves no button held, no fault on, nothing focused for the next.
void RepliesKeepPage::cleanup()
{
    letGoOfPointer();
    m_bus.setFaults(BusSimulator::NoFault);
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

void RepliesKeepPage::setUnit(ClimateItem* tile, bool on, int mode)
{
    const airConditioner record = tile->getAirConditioner();
    SimDevice* device = m_bus.device(quint8(record.subnet_id), quint8(record.device_id));
    QVERIFY(device);
    if (qobject_cast<ACItem*>(tile)) {
        auto* panel = device->findModel<SimAcPanel>();
        QVERIFY(panel && record.channel >= 1 && record.channel <= panel->units());
        SimAcPanel::Unit& unit = panel->unit(record.channel);
        unit.status = on ? 1 : 0;
        if (mode >= 0)
            unit.modeSpeed = quint8(mode * 16 + (unit.modeSpeed & 0x0F));
    } else {
        auto* heat = device->findModel<SimFloorHeat>();
        QVERIFY(heat && record.channel >= 1 && record.channel <= heat->channels());
        heat->channel(record.channel).status = on ? 1 : 0;
    }
}

bool RepliesKeepPage::sendStateReply(ClimateItem* tile)
{
    const airConditioner record = tile->getAirConditioner();
    const bool ac = qobject_cast<ACItem*>(tile);
    const quint16 read = ac ? Opcode::readAcStatus : Opcode::readFloorHeatStatus;
    // Channels past the first are asked by their index.
    const QByteArray content = record.channel >= 2 ? QByteArray(1, char(record.channel - 1)) : QByteArray();
    const QByteArray host = SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost));
    const QByteArray ask = SimFrame::command(host, 1, 0xFE, 0, read, quint8(record.subnet_id),
                                             quint8(record.device_id), content);
    const QList<QByteArray> replies = m_bus.answer(ask);
    if (replies.isEmpty())
        return false;
    for (const QByteArray& reply : replies) {
        if (!m_bus.sendRaw(reply, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()))
            return false;
    }
    return true;
}

QList<SimFrame> RepliesKeepPage::framesTo(ClimateItem* tile, quint16 opcode) const
{
    const airConditioner record = tile->getAirConditioner();
    QList<SimFrame> frames;
    for (const SimFrame& frame : m_bus.received()) {
        if ((opcode == 0 || frame.opcode == opcode) && frame.targetSubnet == record.subnet_id && frame.targetDevice == record.device_id)
            frames << frame;
    }
    return frames;
}

void RepliesKeepPage::drawFrames()
{
    for (int i = 0; i < kFrames; ++i) {
        settleProgram();
        m_window->grab();
        QTest::qWait(20);
    }
    settleProgram();
}

template<typename Climate>
Climate* RepliesKeepPage::climateOn(PageDeviceOperate* page)
{
    std::function<bool(Climate*)> fits;
    if constexpr (std::is_same_v<Climate, ACItem>)
        fits = [](ACItem* tile) { return tile->getAirConditioner().air_conditioner_type == 0; };
    Climate* climate = readyClimate<Climate>(page, fits);
    if (!climate)
        return nullptr;
    if (!climate->slider()->isVisible()) {
        // Off, or blowing air only: the unit is switched on, cooling, where it stands, and says so.
        setUnit(climate, true, 0);
        if (QTest::currentTestFailed() || !sendStateReply(climate)
            || !QTest::qWaitFor([&] { return climate->slider()->isVisible(); }, kGuardMs) || !settleBus(m_bus))
            return nullptr;
    }
    return climate;
}

void RepliesKeepPage::replyHidingTappedTrack_data()
{
    QTest::addColumn<QString>("page");
    // "gives up": the unit is silent, the command gives up and the read after it finds the unit
    // as it is then; "reply": the unit's answer to another program's read.
    QTest::addColumn<QString>("how");
    // The mode the unit reports then; -1 for off.
    QTest::addColumn<int>("mode");
    QTest::newRow("air conditioner: the command gives up, the read after it finds the unit off")
        << "AC" << "gives up" << -1;
    QTest::newRow("air conditioner: a reply says the unit is off") << "AC" << "reply" << -1;
    QTest::newRow("air conditioner: a reply says the unit blows air only") << "AC" << "reply" << int(kModeFan);
    QTest::newRow("floor heating: a reply says the heating is off") << "Floor Heat" << "reply" << -1;
}

// The set-point track of a tile in sight is tapped; the unit's answer then hides it: the page
// does not move.
void RepliesKeepPage::replyHidingTappedTrack()
{
    QFETCH(QString, page);
    QFETCH(QString, how);
    QFETCH(int, mode);
    PageDeviceOperate* category = openCategory(page);
    QVERIFY2(category, "the page never showed");
    ClimateItem* tile = page == "AC" ? static_cast<ClimateItem*>(climateOn<ACItem>(category))
                                     : static_cast<ClimateItem*>(climateOn<FloorHeatItem>(category));
    QVERIFY2(tile, "no climate tile with a set point shows");
    QtMaterialSlider* slider = tile->slider()->slider();
    // Scrolled so the tile shows, the page with room to move either way, as a user leaves it.
    QtMaterialCanvas* canvas = pageCanvas(slider);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    canvas->ensureWidgetVisible(tile->slider(), 0, 100);
    QVERIFY2(QTest::qWaitFor([&] { return inSight(slider) && canvasesStill(slider); }, kGuardMs),
             "the track never came into sight");
    // Further down, as far as the track and the tile's power icon stay in sight, up to the
    // page's middle.
    const int shown = bar->value();
    int scrolled = shown;
    for (int value = bar->maximum() / 2; value > shown && scrolled == shown; value -= 10) {
        bar->setValue(value);
        scrolled = inSight(slider) && inSight(tile->powerIcon()) ? value : shown;
    }
    bar->setValue(scrolled);
    QVERIFY2(bar->value() < bar->maximum(),
             qPrintable(QString("the page shows its end (%1 of %2): it could not move").arg(bar->value()).arg(bar->maximum())));
    QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
    const int start = bar->value();

    if (how == "gives up")
        m_bus.setFaults(BusSimulator::Silence);
    m_bus.clearReceived();
    // On the track, in the half away from the thumb: the set point moves and is sent.
    const qreal share = qreal(slider->value() - slider->minimum()) / qMax(1, slider->maximum() - slider->minimum());
    const QPoint at(share < 0.5 ? slider->width() * 3 / 4 : slider->width() / 4, slider->height() / 2);
    const int before = slider->value();
    QVERIFY2(m_pointer->tap(slider, at), qPrintable(m_pointer->error()));
    const quint16 set = page == "AC" ? Opcode::setAcStatus : Opcode::setPanelFunction;
    QVERIFY2(QTest::qWaitFor([&] { return !framesTo(tile, set).isEmpty(); }, kGuardMs),
             qPrintable(QString("the set point was never sent (%1 before, %2 now)").arg(before).arg(slider->value())));
    // The track keeps the focus the tap gave it: that is what a hidden track hands on.
    QVERIFY2(slider->hasFocus(), qPrintable(QString("the tap left the focus with %1")
                                                .arg(QApplication::focusWidget()
                                                         ? QApplication::focusWidget()->metaObject()->className()
                                                         : "nothing")));
    QCOMPARE(bar->value(), start);

    if (how == "gives up") {
        // Ten sends, then the read after them; the unit comes back off while that read runs.
        QVERIFY2(QTest::qWaitFor([&] { return framesTo(tile, set).size() >= 10 && !tile->isSetting(); },
                                 kGiveUpGuardMs),
                 qPrintable(QString("the command never gave up: %1 sends").arg(framesTo(tile, set).size())));
        // The read after it starts with the device's first poll step, whatever that asks.
        const int sends = framesTo(tile, set).size();
        QVERIFY2(QTest::qWaitFor([&] { return framesTo(tile, 0).size() > sends; }, kGuardMs),
                 "no read followed the command");
        setUnit(tile, false);
        if (QTest::currentTestFailed())
            return;
        m_bus.setFaults(BusSimulator::NoFault);
    } else {
        QVERIFY2(QTest::qWaitFor([&] { return !tile->hasCommandInProgress(); }, kGuardMs),
                 "the set point was never confirmed");
        QVERIFY(settleBus(m_bus));
        QCOMPARE(bar->value(), start);
        setUnit(tile, mode >= 0, mode);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(sendStateReply(tile));
    }
    QVERIFY2(QTest::qWaitFor([&] { return !tile->slider()->isVisible(); }, kGiveUpGuardMs),
             "the tile never took the unit's answer");
    QVERIFY(mode >= 0 || tile->setPointLabel()->text() == "OFF");
    drawFrames();
    QVERIFY2(bar->value() == start, qPrintable(QString("the page moved from %1 to %2 of %3")
                                                   .arg(start)
                                                   .arg(bar->value())
                                                   .arg(bar->maximum())));
    QVERIFY(inSight(tile->powerIcon()));
    QVERIFY(settleBus(m_bus));
}

// Tabs on the display's keyboard from a focused track are the user's moves: each control they
// reach on the page comes into sight, the page scrolling as far as needed.
void RepliesKeepPage::tabBringsNextControlIntoSight()
{
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    QtMaterialSlider* first = nullptr;
    for (QtMaterialSlider* slider : category->findChildren<QtMaterialSlider*>()) {
        if (!first && slider->isVisible() && (slider->focusPolicy() & Qt::TabFocus))
            first = slider;
    }
    QVERIFY2(first, "no track on the page");
    QtMaterialCanvas* canvas = pageCanvas(first);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    canvas->ensureWidgetVisible(first, 0, 0);
    QVERIFY2(QTest::qWaitFor([&] { return inSight(first) && canvasesStill(first); }, kGuardMs),
             "the track never came into sight");
    first->setFocus(Qt::MouseFocusReason);
    QVERIFY2(QTest::qWaitFor([&] { return first->hasFocus(); }, kGuardMs), "the track never took the focus");
    // Tab after Tab until the page has moved and the focus left its end, or went elsewhere.
    int moved = 0;
    for (int tabs = 0; tabs < 60 && bar->value() < bar->maximum(); ++tabs) {
        QWidget* was = QApplication::focusWidget();
        const int from = bar->value();
        QVERIFY(m_x.pressTab());
        QVERIFY2(QTest::qWaitFor([&] { return QApplication::focusWidget() != was; }, kGuardMs),
                 "the Tab never moved the focus");
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !canvas->widget()->isAncestorOf(focused))
            break;
        settleProgram();
        QVERIFY2(shownInPart(focused), qPrintable(QString("Tab %1: %2 out of sight at %3 of %4")
                                                  .arg(tabs + 1)
                                                  .arg(focused->metaObject()->className())
                                                  .arg(bar->value())
                                                  .arg(bar->maximum())));
        moved += bar->value() != from ? 1 : 0;
    }
    QVERIFY2(moved > 0, "no Tab moved the page");
}

int main(int argc, char** argv)
{
    return runOnOwnXServer<RepliesKeepPage>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_replies_keep_page.moc"
