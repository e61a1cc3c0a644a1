// Which answer ends a command, for every value a command carries: an air conditioner's power,
// mode, fan speed and three set points, the brightness, hue and saturation of a colour light,
// a floor-heating channel's power and set point, and a pump's level. The user gives two commands
// in a row on one item; the device takes each frame but answers it only when the test says so,
// so the older command's answer comes while the newer one is being sent.

#include <QtTest>

#include <functional>
#include <memory>

#include "ClimateTestSupport.h"
#include "ColourDialogHook.h"
#include "items/ACItem.h"
#include "items/ColorLabel.h"
#include "items/FloorHeatItem.h"
#include "items/LightItem.h"
#include "items/ModeSpeedSelectDlg.h"
#include "items/StateReads.h"
#include "items/WaterManagerItem.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/ModeSpeedItem.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimLight.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"
#include "support/TestProjectWater.h"

using namespace ClimateTest;

namespace
{
// The frames sent to one device reach it, but it takes and answers each only when answer() is
// called for it: an answer as late as the test wants it.
class HeldFrames
{
public:
    HeldFrames(BusSimulator& bus, int device) : m_bus(bus), m_device(bus.device(TestProject::kSubnet, quint8(device)))
    {
        m_device->setSilent(true);
    }
    ~HeldFrames() { m_device->setSilent(false); }
    void answer(const SimFrame& frame)
    {
        m_device->setSilent(false);
        const QList<QByteArray> replies = m_bus.answer(frame.raw);
        m_device->setSilent(true);
        for (const QByteArray& reply : replies)
            m_bus.sendRaw(reply, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort());
    }

private:
    BusSimulator& m_bus;
    SimDevice* m_device;
};

void press(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// One item and the value a row looks at: the user's command `n` (0 the older, 1 the newer),
// and that value as the item holds it, as the table stores it and as the device keeps it.
struct Scenario
{
    std::unique_ptr<DeviceItem> item;
    int device = 0;
    quint16 setOpcode = 0;
    std::function<void(int)> give;
    std::function<int()> held;
    std::function<int()> stored;
    std::function<int()> kept;
};

int storedLight(int lightId)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and (rgb=0 or rgb=1)",
                                         {lightId});
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TestValueRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void olderAnswerLeavesTheNewerCommand_data();
    void olderAnswerLeavesTheNewerCommand();

private:
    Scenario airConditioner(const QString& field, const QVector<int>& values, int mode);
    Scenario colourLight(const QString& field, const QVector<int>& values);
    Scenario floorHeating(const QString& field, const QVector<int>& values);
    Scenario pump();

    std::unique_ptr<TestProject> project;
    std::unique_ptr<TestWaterManagers> water;
};

void TestValueRules::initTestCase()
{
    project = std::make_unique<TestProject>();
    addTestLights(*project);
    water = std::make_unique<TestWaterManagers>(addTestWaterManagers(*project));
    DeviceItem::setTickInterval(kNoTick);
    // An ended command may be answered late however slowly the case runs.
    PendingCommands::setLateWindow(kNoTick);
}

void TestValueRules::init()
{
    QVERIFY(settle(project->bus()));
    // What the previous case ended is no late answer of this one, nor is a read it left open.
    PendingCommands::instance().clear();
    StateReads::clear();
    addTestClimate(*project);
    resetTestLights(*project);
    water->sim.pump.setOutput(1, 0);
    ModeSpeedSelectDlg::clearAnswers();
    project->bus().clearReceived();
}

void TestValueRules::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(settle(project->bus()));
}

Scenario TestValueRules::airConditioner(const QString& field, const QVector<int>& values, int mode)
{
    SimAcPanel::Unit& unit = testAcPanel(*project).unit(1);
    unit.status = 1;
    unit.modeSpeed = quint8(mode * 16 + 1);
    auto* ac = new ACItem(testClimateRecord(TestProject::kLivingRoom, 0), false, nullptr);
    Scenario s;
    s.item.reset(ac);
    s.device = TestClimate::kPanel;
    s.setOpcode = Opcode::setAcStatus;
    s.give = [ac, field, values](int n) {
        if (field == "status") {
            press(ac->powerIcon());
        } else if (field == "mode" || field == "speed") {
            ModeSpeedSelectDlg::answerNext(values[n]);
            press(field == "mode" ? ac->modeTile() : ac->speedTile());
        } else {
            // A set point goes out on the set timer's tick after the move.
            ac->slider()->slider()->setValue(values[n]);
            ac->slotsSetStatus();
        }
    };
    const QMap<QString, QString> columns = {{"status", "status"},
                                            {"mode", "mode"},
                                            {"speed", "speed"},
                                            {"cool", "current_cool_temperature"},
                                            {"heat", "current_heat_temperature"},
                                            {"auto", "current_auto_temperature"}};
    s.held = [ac, field] {
        const ::airConditioner r = ac->getAirConditioner();
        const QMap<QString, int> held = {{"status", r.status},
                                         {"mode", r.mode},
                                         {"speed", r.speed},
                                         {"cool", r.current_cool_temperature},
                                         {"heat", r.current_heat_temperature},
                                         {"auto", r.current_auto_temperature}};
        return held.value(field);
    };
    s.stored = [column = columns.value(field).toLatin1()] {
        return ClimateTest::column(TestProject::kLivingRoom, 0, column.constData()).toInt();
    };
    s.kept = [&unit, field] {
        const QMap<QString, int> kept = {{"status", unit.status},       {"mode", unit.modeSpeed >> 4},
                                         {"speed", unit.modeSpeed & 15}, {"cool", unit.cool},
                                         {"heat", unit.heat},           {"auto", unit.autoPoint}};
        return kept.value(field);
    };
    return s;
}

Scenario TestValueRules::colourLight(const QString& field, const QVector<int>& values)
{
    const int part = field == "brightness" ? 0 : field == "hue" ? 1 : 2;
    auto* lamp = new LightItem(testLightRecord(TestLights::Hsb), false);
    SimLight* module = project->bus().device(TestLights::kSubnet, TestLights::kHsbModule)->light();
    Scenario s;
    s.item.reset(lamp);
    s.device = TestLights::kHsbModule;
    s.setOpcode = Opcode::setHsbRgbStatus;
    s.give = [lamp, part, values](int n) {
        ColourDialogStep step([part, value = values[n]](ColorSelectDlg* dialog) {
            dialog->initDlgCtrl();
            SliderCtrl* sliders[] = {dialog->brightnessSlider(), dialog->hueSlider(), dialog->saturationSlider()};
            sliders[part]->setValue(value);
            dialog->colorSelected();
        });
        press(lamp->colorLabelWidget());
        QVERIFY(step.ran());
    };
    s.held = [lamp, part] { return lamp->getLight().brightness[part]; };
    s.stored = [part] { return (storedLight(TestLights::Hsb) >> (16 - 8 * part)) & 0xFF; };
    s.kept = [module, part] {
        const SimLight::Colour c = module->colour(1);
        return int(part == 0 ? c.brightness : part == 1 ? c.hue : c.saturation);
    };
    return s;
}

Scenario TestValueRules::floorHeating(const QString& field, const QVector<int>& values)
{
    SimFloorHeat& panel = testFloorHeat(*project);
    panel.channel(1).status = 1;
    auto* heating = new FloorHeatItem(testClimateRecord(TestProject::kLivingRoom, 2), false, nullptr);
    const bool power = field == "power";
    Scenario s;
    s.item.reset(heating);
    s.device = TestClimate::kFloorHeat;
    s.setOpcode = Opcode::setPanelFunction;
    s.give = [heating, power, values](int n) {
        if (power) {
            press(heating->powerIcon());
            return;
        }
        heating->slider()->slider()->setValue(values[n]);
        heating->slotsSetStatus();
    };
    s.held = [heating, power] {
        const ::airConditioner r = heating->getAirConditioner();
        return power ? r.status : r.current_temperature;
    };
    s.stored = [power] {
        return column(TestProject::kLivingRoom, 2, power ? "status" : "current_temperature").toInt();
    };
    s.kept = [&panel, power] { return int(power ? panel.channel(1).status : panel.setPoint(1)); };
    return s;
}

Scenario TestValueRules::pump()
{
    auto* manager = new WaterManagerItem(water->garden);
    manager->resize(1400, 320);
    Scenario s;
    s.item.reset(manager);
    s.device = TestProject::kWaterBase + 2;
    s.setOpcode = Opcode::setChannelLevel;
    s.give = [manager](int) { press(manager->pumpBox()); };
    s.held = [manager] { return manager->pumpLevelValue(); };
    // The pump's level is not stored; the box shows it.
    s.stored = [manager] { return manager->pumpBoxPicture().endsWith("icon_checkbox_on.png") ? 100 : 0; };
    s.kept = [this] { return water->sim.pump.output(1); };
    return s;
}

void TestValueRules::olderAnswerLeavesTheNewerCommand_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVector<int>>("values"); // what the older and the newer command set
    QTest::addColumn<int>("mode");            // the air conditioner's mode when the item is read

    QTest::newRow("air conditioner, power") << "ac" << "status" << QVector<int>{0, 1} << 0;
    QTest::newRow("air conditioner, mode") << "ac" << "mode" << QVector<int>{1, 3} << 0;
    QTest::newRow("air conditioner, fan speed") << "ac" << "speed" << QVector<int>{3, 2} << 0;
    QTest::newRow("air conditioner, cool set point") << "ac" << "cool" << QVector<int>{27, 28} << 0;
    // Any mode but heat, fan and auto counts as cool.
    QTest::newRow("air conditioner, mode 4, cool set point") << "ac" << "cool" << QVector<int>{27, 28} << 4;
    QTest::newRow("air conditioner, heat set point") << "ac" << "heat" << QVector<int>{27, 28} << 1;
    QTest::newRow("air conditioner, auto set point") << "ac" << "auto" << QVector<int>{27, 28} << 3;
    QTest::newRow("colour light, brightness") << "hsb" << "brightness" << QVector<int>{50, 60} << 0;
    QTest::newRow("colour light, hue") << "hsb" << "hue" << QVector<int>{100, 120} << 0;
    QTest::newRow("colour light, saturation") << "hsb" << "saturation" << QVector<int>{100, 120} << 0;
    QTest::newRow("floor heating, power") << "floor" << "power" << QVector<int>{0, 1} << 0;
    QTest::newRow("floor heating, set point") << "floor" << "set point" << QVector<int>{25, 26} << 0;
    QTest::newRow("pump") << "pump" << "level" << QVector<int>{100, 0} << 0;
}

void TestValueRules::olderAnswerLeavesTheNewerCommand()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QVector<int>, values);
    QFETCH(int, mode);
    BusSimulator& bus = project->bus();
    Scenario s = kind == "ac"      ? airConditioner(field, values, mode)
                 : kind == "hsb"   ? colourLight(field, values)
                 : kind == "floor" ? floorHeating(field, values)
                                   : pump();
    DeviceItem& item = *s.item;
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(settle(bus));
    bus.clearReceived();

    HeldFrames device(bus, s.device);
    s.give(0);
    QVERIFY(settle(bus));
    QCOMPARE(s.held(), values[0]);
    s.give(1);
    QVERIFY(settle(bus));
    QCOMPARE(s.held(), values[1]);
    const QList<SimFrame> sent = framesOf(bus, s.device, s.setOpcode);
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].content != sent[1].content);

    // The older command's answer comes now: it tells what the device held then, and the newer
    // command goes on.
    device.answer(sent[0]);
    QVERIFY(settle(bus));
    QVERIFY(item.hasCommandInProgress());
    item.slotsSetStatus();
    QVERIFY(settle(bus));
    const QList<SimFrame> again = framesOf(bus, s.device, s.setOpcode);
    QCOMPARE(again.size(), 3);
    QCOMPARE(again[2].content, sent[1].content);

    // Its own answer ends it.
    device.answer(again[2]);
    QVERIFY(settle(bus));
    QVERIFY(item.isFinished());
    QVERIFY(!item.hasCommandInProgress());
    QCOMPARE(s.held(), values[1]);
    QCOMPARE(s.stored(), values[1]);
    QCOMPARE(s.kept(), values[1]);
}

QTEST_MAIN(TestValueRules)
#include "tst_value_rules.moc"
