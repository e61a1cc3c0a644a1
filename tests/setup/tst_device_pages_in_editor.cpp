// The light, sensor and water manager pages reached from "Edit Room" in the main window: the
// add tile opens the page, Save comes back to the same tab with the new tile.

#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTabs.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerLightInformation.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/PageSettingRoomManagerSensorInformation.h"
#include "setup/PageSettingRoomManagerWaterManagerInformation.h"
#include "setup/RoomDeviceListTab.h"
#include "setup/SetupPages.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

// Drives the real main window: go() asks for "Edit Room" through gl_socket, the add tile opens a
// device page, and Save has to lead back to the editor. The window, the project and the saved rows
// last for the whole run, so the data rows do not start clean; they stay independent because each
// one works on a table of its own.
class TestDevicePagesInEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        screen_cx = 1920;
        project.bus();  // the window's link stays on loopback
        // Empty tables make the first page of each kind offer id 1 and leave one tile, the add
        // tile, in each list.
        for (const char* table : {"tbl_light", "tbl_sensor", "tbl_water_manager"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
        registerSetupPages();
        window.reset(new MainWindow(nullptr));
    }

    // Destroys the window while the project it works on still exists.
    void cleanupTestCase() { window.reset(); }

    void addTileOpensThePage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("pageId");
        QTest::newRow("light") << 0 << "Light Information";
        // Tab 3 is a security page that holds the sensor list inside it, so the test fetches that
        // list through sensorList(); tabs 0 and 8 are device lists themselves.
        QTest::newRow("sensor") << 3 << "Sensor Information";
        QTest::newRow("water manager") << 8 << "Water Manager Information";
    }

    void addTileOpensThePage()
    {
        QFETCH(int, tab);
        QFETCH(QString, pageId);

        go("Edit Room", "1", "1");
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(window->findPage("Edit Room"));
        QVERIFY(editor);
        editor->tabBar()->setCurrentIndex(tab);
        RoomDeviceListTab* list = tab == 3
            ? static_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(tab))->sensorList()
            : qobject_cast<RoomDeviceListTab*>(editor->tabPage(tab));
        QVERIFY(list);
        QCOMPARE(list->tiles().size(), 1);
        press(list->tiles().last());

        MyDialog* page = window->findPage(pageId);
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QVERIFY(!editor->isVisible());
        // Stays null if the page is none of the three classes, and QVERIFY(save) then stops the
        // test before the click.
        QtMaterialFlatButton* save = nullptr;
        if (auto* light = qobject_cast<PageSettingRoomManagerLightInformation*>(page)) {
            QCOMPARE(light->lightId(), 1);
            type(light->nameEdit(), "Ceiling");
            type(light->subnetEdit(1), "1");
            type(light->deviceEdit(1), "10");
            type(light->channelEdit(1), "1");
            save = light->saveButton();
        } else if (auto* sensor = qobject_cast<PageSettingRoomManagerSensorInformation*>(page)) {
            QCOMPARE(sensor->sensorId(), 1);
            type(sensor->nameEdit(), "Door");
            type(sensor->subnetEdit(), "1");
            type(sensor->deviceEdit(), "70");
            type(sensor->zoneEdit(), "1");
            save = sensor->saveButton();
        } else if (auto* water = qobject_cast<PageSettingRoomManagerWaterManagerInformation*>(page)) {
            QCOMPARE(water->waterManagerId(), 1);
            type(water->nameEdit(), "Garden");
            type(water->subnetEdit(PageSettingRoomManagerWaterManagerInformation::Pump), "1");
            type(water->deviceEdit(PageSettingRoomManagerWaterManagerInformation::Pump), "62");
            type(water->channelEdit(PageSettingRoomManagerWaterManagerInformation::Pump), "1");
            save = water->saveButton();
        }
        QVERIFY(save);
        save->click();

        QVERIFY(editor->isVisible());
        QCOMPARE(editor->visibleTabPage(), editor->tabPage(tab));
        // The list pointer dates from before the page was opened, so the editor has to refill the
        // tab it has rather than build a new one. The two tiles are the new device and the add
        // tile.
        QCOMPARE(list->tiles().size(), 2);
        QCOMPARE(list->tiles().first()->getId(), 1);

        // The device tile opens the page filled.
        press(list->tiles().first());
        QVERIFY(page->isVisible());
        // The page is searched for the name instead of being asked for one field, which keeps this
        // part the same for three page classes. One match ends the test as passed.
        for (QtMaterialLineEdit* name : page->findChildren<QtMaterialLineEdit*>()) {
            if (name->text() == "Ceiling" || name->text() == "Door" || name->text() == "Garden")
                return;
        }
        QFAIL("the stored name is not shown");
    }

private:
    void go(const QString& id, const QString& prm1, const QString& prm2)
    {
        emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    }

    TestProject project;
    // Declared after project, so it is destroyed first.
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestDevicePagesInEditor)
#include "tst_device_pages_in_editor.moc"
