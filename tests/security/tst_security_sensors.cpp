// Security sensor tiles against a simulated module, the zones page and the room picture's
// sensor markers.

#include <QGridLayout>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "security/PageSecurityZones.h"
#include "security/SecurityRegistration.h"
#include "security/SecuritySensor3DViewItem.h"
#include "security/SecuritySensorItem.h"
#include "shell/MarkerPlaces.h"
#include "shell/PageFactory.h"
#include "shell/RefreshingCtrl.h"
#include "sim/SimFrame.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectSecurity.h"
#include "support/HandTicks.h"

namespace {

// Takes the first argument of every recorded emission as text, so the spied signal must carry at
// least one. An empty spy gives an empty list.
QStringList notices(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Returns -1 when the query yields no row, so a failed query cannot pass for a device without log
// entries.
int logRows(const QString& device)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_log where log_device=?", {device});
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Drives real sensor tiles, the zones page and the room picture over the bus against two simulated
// modules, one wired and one Zigbee. The project, its modules and the database live for the whole
// run, so init() puts inputs and sensor tables back before each test. Tests that need retries give
// the ticks by hand.
class TestSecuritySensors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_project = new TestProject;
        m_wired = addTestSecurityModule(*m_project, 0, TestProject::kLivingRoom, 1, "1111", "9999");
        m_zigbee = addTestSecurityModule(*m_project, 1, TestProject::kBedroom, 1, "1111", "9999",
                                         SimSecurityModule::Zigbee);
        // Set once for the whole run. Tests that wait for a tile to give up call slotsGetStatus()
        // through tickUntil() instead of waiting for a timer.
        DeviceItem::setTickInterval(kNoTick);
    }
    void cleanupTestCase() { delete m_project; }

    void init()
    {
        // Replies to the last case's requests reach no tile of this one.
        QVERIFY(waitForQuietBus(m_project->bus()));
        // Earlier tests leave inputs set, for example channel 3 after state(), and a later tile
        // would read those values.
        for (int i = 1; i <= 8; ++i) {
            m_wired.sim->setInputState(i, 0);
            m_zigbee.sim->setInputState(i, 0);
        }
        // silentModuleIsNoSuccess() leaves the module silent. Without this reset roomPicture(),
        // which runs later, would never see its tiles finish.
        m_wired.device->setSilent(false);
        // Leftover sensors would add tiles to the zones page and markers to the room picture,
        // where both tests check exact counts. The log and picture tables are not emptied here, so
        // tests that use them delete their rows themselves.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_sensor"));
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_3d_view_sensor"));
    }

    // With condition 0 a zero byte is secure and any other value is not, so 3 gives "not secure".
    // Condition 1 turns this round, so 5 gives "secure". Type 3 does not look at the condition:
    // byte 2 with condition 1 is still "not secure".
    void state_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("stateByte");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::newRow("dry NO closed") << 2 << 0 << 0 << "secure" << "green";
        QTest::newRow("dry NO any byte") << 2 << 0 << 3 << "not secure" << "red";
        QTest::newRow("dry NC zero") << 2 << 1 << 0 << "not secure" << "red";
        QTest::newRow("dry NC set") << 2 << 1 << 5 << "secure" << "green";
        QTest::newRow("10F set") << 1 << 0 << 1 << "not secure" << "red";
        QTest::newRow("10F inverted set") << 1 << 1 << 1 << "secure" << "green";
        QTest::newRow("zigbee zero") << 3 << 0 << 0 << "secure" << "green";
        QTest::newRow("zigbee ignores condition") << 3 << 1 << 2 << "not secure" << "red";
    }

    void state()
    {
        QFETCH(int, type);
        QFETCH(int, condition);
        QFETCH(int, stateByte);
        QFETCH(QString, text);
        QFETCH(QString, folder);
        // A type 3 sensor has to sit on the Zigbee module, because it does not read a wired
        // module's reply.
        const TestSecurityModule& module = type == 3 ? m_zigbee : m_wired;
        // The input set here and the channel given to the sensor below must both be 3, otherwise
        // the tile reads a different input.
        module.sim->setInputState(3, quint8(stateByte));
        const securitySensor s = addTestSecuritySensor(module, module.record.room_id, type, 3, condition, "Door");
        SecuritySensorItem tile(s, false, nullptr);
        tile.show();
        // Showing the tile does not settle its state. It stays "unknown" until a reply has been
        // read.
        QCOMPARE(tile.stateText(), QString("unknown"));
        tile.getStatus(0);
        QTRY_VERIFY(tile.isFinished());
        QCOMPARE(tile.stateText(), text);
        // The first value is the raw byte from the module. The second, checked in other tests, is
        // the judged state: 0 unknown, 1 secure, 2 not secure.
        QCOMPARE(tile.getSecuritySensorStatus().first, stateByte);
        QCOMPARE(tile.iconPath(), QString(":/myImages/png/sensor/%1/sensor_01.png").arg(folder));
        // A path can be well formed and still name no resource, so the picture is loaded as well.
        QVERIFY(!QPixmap(tile.iconPath()).isNull());
        // A page change returns the tile to "unknown".
        emit gl_socket.signalsStopRefresh(false);
        QCOMPARE(tile.stateText(), QString("unknown"));
    }

    void zigbeeSensorIgnoresWiredReply()
    {
        // A Zigbee sensor on a wired module: the module's 012D reply is not read.
        const securitySensor s = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 3, 1, 0, "Window");
        SecuritySensorItem tile(s, false, nullptr);
        tile.show();
        // The spy has to exist before the request starts, or an early notice would be missed.
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        tile.getStatus(0);
        // Ticks are given until the tile reports the loss itself, which happens once its tries are
        // used up.
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("Window lost connection"); },
            [&] { tile.slotsGetStatus(); }));
        // status() turns true when the tile has stopped asking, with or without an answer, while
        // isFinished() needs a reply that was read. True and false together mean the tile gave up.
        QVERIFY(tile.status());
        QVERIFY(!tile.isFinished());
        QCOMPARE(tile.stateText(), QString("unknown"));
    }

    // Expected values are judged states: 1 for secure, 2 for not secure, 0 when the frame must
    // leave the tile untouched. The "cut short" rows for reports and replies are the accepted
    // frames without their last byte, so they check that a tile does not read past the end of the
    // content.
    void framesFromTheModule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected"); // secure state, 0 = ignored
        // Sensor on channel 3, condition 0.
        QTest::newRow("reply") << 2 << int(Opcode::reply(Opcode::readInputStatus))
                               << QByteArray::fromHex("f803010203000005") << 2;
        QTest::newRow("reply without F8") << 2 << int(Opcode::reply(Opcode::readInputStatus))
                                          << QByteArray::fromHex("f703010203000500") << 0;
        QTest::newRow("reply, count below channel")
            << 2 << int(Opcode::reply(Opcode::readInputStatus)) << QByteArray::fromHex("f80201020005") << 0;
        QTest::newRow("report") << 2 << 0xDC22 << QByteArray::fromHex("03010203000000") << 1;
        QTest::newRow("report, count below channel") << 2 << 0xDC22 << QByteArray::fromHex("0201020000") << 0;
        QTest::newRow("report cut short") << 2 << 0xDC22 << QByteArray::fromHex("030102030000") << 0;
        QTest::newRow("reply cut short")
            << 2 << int(Opcode::reply(Opcode::readInputStatus)) << QByteArray::fromHex("f8030102030000") << 0;
        QTest::newRow("zigbee cut short") << 3 << 0x0040 << QByteArray::fromHex("000003010003") << 0;
        // Channel 3 occurs twice here, first with 01 and then with 00. Taking the first gives a
        // nonzero byte and so 2; taking the last would give 1.
        QTest::newRow("zigbee, first pair counts") << 3 << 0x0040 << QByteArray::fromHex("0000030100030103 00")
                                                   << 2;
        QTest::newRow("zigbee without the channel") << 3 << 0x0040 << QByteArray::fromHex("0000020100020a") << 0;
        QTest::newRow("zigbee, count 0") << 3 << 0x0040 << QByteArray::fromHex("0000000301") << 0;
        QTest::newRow("zigbee opcode for a dry sensor") << 2 << 0x0040 << QByteArray::fromHex("0000010301") << 0;
    }

    void framesFromTheModule()
    {
        QFETCH(int, type);
        QFETCH(int, opcode);
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        // The wired module is used for the type 3 rows too. The frames are built by hand below, so
        // the simulated module does not have to speak Zigbee.
        const securitySensor s = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, type, 3, 0, "Hall");
        SecuritySensorItem tile(s, false, nullptr);
        tile.show();
        const QByteArray host = SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost));
        // Sent straight to the socket's own port without a getStatus() before it: a visible tile
        // takes matching frames it did not ask for.
        QVERIFY(m_project->bus().sendRaw(SimFrame::command(host, 1, 70, 0, quint16(opcode), 1, 254, content),
                                         QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        // A frame from another module never counts.
        QVERIFY(m_project->bus().sendRaw(SimFrame::command(host, 1, 72, 0, 0xDC22, 1, 254,
                                                           QByteArray::fromHex("03000000010101")),
                                         QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        if (expected) {
            QTRY_COMPARE(tile.getSecuritySensorStatus().second, expected);
        } else {
            // The state is 0 from the start, so checking at once would pass before the frames had
            // even arrived. The bus has to be quiet first.
            QVERIFY(waitForQuietBus(m_project->bus()));
            QCOMPARE(tile.getSecuritySensorStatus().second, 0);
        }
    }

    // A log row is written when the state changes, not for each frame. The first read to "secure"
    // gives one row, the three equal "not secure" reports give one more, so 2 in total.
    void reportsAfterTheReadAndLogOnce()
    {
        const securitySensor s = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 2, 0, "Garage");
        const QString device = "sensor_Garage";
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
        // Built with true and never shown, yet it reads replies and reports. With false,
        // hiddenTileIgnoresFrames() shows that a hidden tile does not.
        SecuritySensorItem tile(s, true, nullptr);
        tile.getStatus(0);
        QTRY_VERIFY(tile.isFinished());
        QCOMPARE(tile.stateText(), QString("secure"));
        // Changed after the read has finished, so the new value can reach the tile through the
        // report alone.
        m_wired.sim->setInputState(2, 1);
        const QByteArray report = m_wired.sim->inputReportFrame(*m_wired.device, 1, 254);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_project->bus().sendRaw(report, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        QTRY_COMPARE(tile.stateText(), QString("not secure"));
        // The text changes with the first report. Waiting lets the two repeats be handled before
        // the rows are counted, or a double entry could be missed.
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(logRows(device), 2);
    }

    // The module does answer, but the tile was built with false and is never shown. It uses up its
    // tries and ends with status() true and nothing read.
    void hiddenTileIgnoresFrames()
    {
        const securitySensor s = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 1, 0, "Back");
        SecuritySensorItem tile(s, false, nullptr);
        tile.getStatus(0);
        QVERIFY(tickUntil(m_project->bus(), [&] { return tile.status(); }, [&] { tile.slotsGetStatus(); }));
        QVERIFY(!tile.isFinished());
    }

    // The stored name may come with or without ".png". Both forms must lead to the same path, with
    // the extension neither missing nor doubled.
    void iconNames_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "sensor_05" << ":/myImages/png/sensor/green/sensor_05.png";
        QTest::newRow("with extension") << "sensor_05.png" << ":/myImages/png/sensor/green/sensor_05.png";
    }

    void iconNames()
    {
        QFETCH(QString, icon);
        QFETCH(QString, path);
        const securitySensor s = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 1, 0, "Icon", icon);
        // Asked without creating a tile. State 0 takes its picture from the green folder.
        QCOMPARE(SecuritySensorItem::iconPathOf(s, 0), path);
    }

    // The numbers fit a tile 192 wide with gaps on both sides. For 1920, nine tiles take 1728 and
    // the remaining 192 over ten gaps give 19. For 1536, eight tiles would fill the width exactly
    // and leave no gap, so it is seven, with 192 over eight gaps giving 24.
    void gridGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        QTest::newRow("1920") << 1920 << 9 << 19;
        QTest::newRow("1440") << 1440 << 7 << 12;
        QTest::newRow("multiple of the tile") << 1536 << 7 << 24;
    }

    void gridGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        QCOMPARE(PageSecurityZones::columnsFor(width), columns);
        QCOMPARE(PageSecurityZones::spacingFor(width), spacing);
    }

    void zonesPage()
    {
        // The page takes its geometry from this global, which must be set before the page is
        // built. 1920 gives nine columns.
        screen_cx = 1920;
        // Ten sensors on eight channels: the last two use channels 1 and 2 again. Ten is one more
        // than a row holds, which forces a second row.
        for (int i = 1; i <= 10; ++i)
            addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, (i - 1) % 8 + 1, 0, QString("Zone %1").arg(i));
        // Belongs to another room, so it must not count among the ten tiles and must be the single
        // one after the room change.
        addTestSecuritySensor(m_wired, TestProject::kKitchen, 2, 1, 0, "Pantry");
        // Channel 4 belongs to the fourth sensor, checked below as tile 3. The other inputs stay 0
        // and read as secure.
        m_wired.sim->setInputState(4, 9);
        PageSecurityZones page("Security Zones", "Security Zones", nullptr);
        page.show();
        emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "0");
        QCOMPARE(page.tiles().size(), 10);
        QGridLayout* grid = page.grid();
        QCOMPARE(grid->horizontalSpacing(), 19);
        QCOMPARE(grid->verticalSpacing(), 20);
        int row = -1, column = -1, span = 0;
        // Index 9 is the tenth tile, so with nine columns it starts row 1 at column 0. Both spans
        // go into the same variable because they are not checked.
        grid->getItemPosition(grid->indexOf(page.tiles().at(9)), &row, &column, &span, &span);
        QCOMPARE(row, 1);
        QCOMPARE(column, 0);
        // The stretch sits one past the last used column and row, here 9 and 2, so spare space
        // gathers there and the tiles stay together at the top left.
        QCOMPARE(grid->columnStretch(9), 1);
        QCOMPARE(grid->rowStretch(2), 1);
        QVERIFY(page.isRefreshRunning());
        QTRY_VERIFY(!page.isRefreshRunning());
        QCOMPARE(page.refreshStrip()->statusText(), QString("Refresh Successfully"));
        QCOMPARE(page.tiles().at(3)->stateText(), QString("not secure"));
        QCOMPARE(page.tiles().at(0)->stateText(), QString("secure"));

        // Another room replaces the tiles; a full row puts the stretch after it.
        emit gl_socket.signalsPageEnter(QString::number(TestProject::kKitchen), "0");
        QCOMPARE(page.tiles().size(), 1);
        QCOMPARE(page.room(), TestProject::kKitchen);
        QCOMPARE(grid->columnStretch(1), 1);
        // A grid layout keeps its stretch factors when items are removed. The old one has to be
        // set back to 0, or the single tile would share the width with an empty column.
        QCOMPARE(grid->columnStretch(9), 0);
        QCOMPARE(grid->rowStretch(1), 1);
        QTRY_VERIFY(!page.isRefreshRunning());
    }

    // A refresh in which a module never answers must still come to an end, but without claiming
    // success.
    void silentModuleIsNoSuccess()
    {
        addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 1, 0, "Door");
        m_wired.device->setSilent(true);
        PageSecurityZones page("Security Zones", "Security Zones", nullptr);
        page.show();
        emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "0");
        // The tiles' delayed starts given at once, and the page's check of its tiles as its
        // timer gives it while the refresh runs.
        QVERIFY(settleBus(m_project->bus()));
        for (SecuritySensorItem* tile : page.tiles())
            if (tile->triesCount() == 0 && !tile->isFinished())
                tile->startRefresh();
        QVERIFY(tickUntil(
            m_project->bus(),
            [&] {
                // Asked again on every round, because the refresh ends only once the page finds
                // its tiles done. Checking first avoids finishing a refresh that is already over.
                if (page.isRefreshRunning())
                    page.finishRefresh();
                return !page.isRefreshRunning();
            },
            [&] {
                // Tiles that have already stopped asking get no further tick.
                for (SecuritySensorItem* tile : page.tiles())
                    if (!tile->status())
                        tile->slotsGetStatus();
            },
            14));
        // The strip hides by itself a little later, so this waits. Its text is checked afterwards,
        // since a hidden strip alone does not tell success from failure.
        QTRY_VERIFY(!page.refreshStrip()->isVisible());
        QVERIFY(page.refreshStrip()->statusText() != QString("Refresh Successfully"));
    }

    void registeredPages()
    {
        registerSecurityPages();
        for (const char* id : {"Security Zones", "Security Logs", "Security Panic"})
            QVERIFY2(PageFactory::isRegistered(id), id);
    }

    // A built-in name leads into the resources and a user picture into the project folder, with
    // ".png" added. Names with a folder part or a leading dot must give an empty path.
    void roomPicturePath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "<project>" stands for the project folder
        QTest::newRow("built-in") << "3d_view_02.png" << ":/myImages/png/3d_view/3d_view_02.png";
        QTest::newRow("user picture") << "photo_3dView_3" << "<project>/photo_3dView_3.png";
        QTest::newRow("another folder") << "../elsewhere/photo_3dView_3" << "";
        QTest::newRow("hidden name") << ".photo_3dView_3" << "";
    }
    void roomPicturePath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // A picture of the same name in the project folder and in a folder beside it.
        const QString folder = m_project->projectFolder();
        const QString outside = QDir(folder).absoluteFilePath("../elsewhere");
        QVERIFY(QDir().mkpath(outside));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The pictures exist at all three places, so an empty path comes from the name being
        // refused and not from a file that could not be found.
        QVERIFY(image.save(folder + "/photo_3dView_3.png", "PNG"));
        QVERIFY(image.save(folder + "/.photo_3dView_3.png", "PNG"));
        QVERIFY(image.save(outside + "/photo_3dView_3.png", "PNG"));
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_3d_view_manager"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                                     {stored, TestProject::kLivingRoom}));
        QScopedPointer<QWidget> widget(createSecuritySensorView(nullptr));
        auto* view = qobject_cast<SecuritySensor3DViewItem*>(widget.data());
        QVERIFY(view);
        securitySensorViewUpdatelist(widget.data(), TestProject::kLivingRoom);
        // The project folder is known only at run time, so the data rows carry a placeholder that
        // is filled in here.
        expected.replace("<project>", folder);
        QCOMPARE(view->picturePath(), expected);
        QDir(outside).removeRecursively();
    }

    // One sensor has a stored place and the other has none, so the view must use the first as it
    // is and choose and store the second. Afterwards presses on the picture open and close the
    // tiles.
    void roomPicture()
    {
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_3d_view_manager"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                                     {"3d_view_02.png", TestProject::kLivingRoom}));
        const securitySensor a = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 1, 0, "Front");
        const securitySensor b = addTestSecuritySensor(m_wired, TestProject::kLivingRoom, 2, 2, 0, "Side");
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_sensor(sensor_id,xp1,yp1,room_id) values(?,?,?,?)",
                                     {a.sensor_id, 100, 50, TestProject::kLivingRoom}));
        m_wired.sim->setInputState(2, 1);

        QWidget* widget = createSecuritySensorView(nullptr);
        auto* view = qobject_cast<SecuritySensor3DViewItem*>(widget);
        QVERIFY(view);
        // A fixed size makes the centred tile position below predictable.
        view->resize(800, 600);
        view->show();
        securitySensorViewUpdatelist(widget, TestProject::kLivingRoom);
        QCOMPARE(view->picturePath(), QString(":/myImages/png/3d_view/3d_view_02.png"));
        const QList<sensorMarker> markers = view->markerList();
        QCOMPARE(markers.size(), 2);
        QCOMPARE(markers[0].xp1, 100);
        const QPoint start = MarkerPlaces::startPlace(0);
        QCOMPARE(QPoint(markers[1].xp1, markers[1].yp1), start);
        // The missing place was stored at the first start place.
        QVERIFY(isRecordExist("select id from tbl_3d_view_sensor where sensor_id=? and xp1=? and yp1=?",
                              {b.sensor_id, start.x(), start.y()}));

        // Showing the view and filling its list does not count as a finished read. The status
        // turns true only after the refresh has been started and answered.
        QVERIFY(!securitySensorViewStatus(widget));
        securitySensorViewStartRefresh(widget);
        QTRY_VERIFY(securitySensorViewStatus(widget));
        QCOMPARE(markers[1].tile->getSecuritySensorStatus().second, 2);

        // The square's right and bottom edges are inside; one pixel further is not.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(179, 129));
        QVERIFY(markers[0].tile->isVisible());
        QVERIFY(!markers[1].tile->isVisible());
        // The 192 square tile is centred in the view: (800 - 192) / 2 = 304 and (600 - 192) / 2 =
        // 204.
        QCOMPARE(markers[0].tile->pos(), QPoint((800 - 192) / 2, (600 - 192) / 2));
        // A press that misses the marker by one pixel also closes the tile that was open.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(180, 129));
        QVERIFY(!markers[0].tile->isVisible());
        // Half of 80 from the start place, which is the middle of the second marker.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 40));
        QVERIFY(markers[1].tile->isVisible());
        // Created without a parent, so the test has to delete it. The tiles reached through the
        // markers must not be used after this.
        delete widget;
    }

private:
    // Made in initTestCase() and deleted in cleanupTestCase(). Both modules below are registered
    // in it and are of no use before that.
    TestProject* m_project = nullptr;
    TestSecurityModule m_wired{};
    TestSecurityModule m_zigbee{};
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestSecuritySensors)
#include "tst_security_sensors.moc"
