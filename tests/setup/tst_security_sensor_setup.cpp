// The sensors of the room editor's "Security" tab in the main window: the tiles are on screen
// inside the tab, and a sensor is added, changed and deleted through them.

#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTabs.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/PageSettingRoomManagerSensorInformation.h"
#include "setup/RoomDeviceListTab.h"
#include "setup/SetupPages.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

const int kRoom = TestProject::kLivingRoom;

QStringList captions(const QList<ManagerItem*>& tiles)
{
    QStringList out;
    for (ManagerItem* tile : tiles)
        out << tile->getCaption();
    return out;
}

} // namespace

class TestSecuritySensorSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        screen_cx = 1920;
        project.bus(); // the window's link stays on loopback
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_sensor"));
        for (int id : {1, 2})
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,"
                                         "subnet_id,device_id,channel,condition,room_id) "
                                         "values(?,2,?,'sensor_02',1,70,?,0,?)",
                                         {id, QString("Zone %1").arg(id), id, kRoom}));
        registerSetupPages();
        window.reset(new MainWindow(nullptr));
        window->resize(1920, 1080);
        window->show();
    }

    void cleanupTestCase() { window.reset(); }

    void addEditDeleteThroughTheTab()
    {
        go("Edit Room", QString::number(kRoom), "1");
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(window->findPage("Edit Room"));
        QVERIFY(editor);
        const int index = PageSettingRoomManagerEdit::tabCaptions().indexOf("Security");
        editor->tabBar()->setCurrentIndex(index);
        auto* tab = qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(index));
        QVERIFY(tab);
        QVERIFY(tab->isVisible());
        RoomDeviceListTab* list = tab->sensorList();

        // The room's two sensors and the add tile, on screen inside the tab.
        QCOMPARE(captions(list->tiles()), (QStringList{"Zone 1", "Zone 2", ""}));
        for (ManagerItem* tile : list->tiles()) {
            QTRY_VERIFY(tile->isVisible());
            QCOMPARE(tile->window(), window.get());
            QVERIFY(tab->isAncestorOf(tile));
        }

        // Add: the add tile opens the form with a fresh id; Save comes back with the new tile.
        press(list->tiles().last());
        auto* form = qobject_cast<PageSettingRoomManagerSensorInformation*>(window->findPage("Sensor Information"));
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->sensorId(), 3);
        type(form->nameEdit(), "Back Door");
        type(form->subnetEdit(), "1");
        type(form->deviceEdit(), "70");
        type(form->zoneEdit(), "4");
        form->saveButton()->click();
        QVERIFY(tab->isVisible());
        QCOMPARE(captions(list->tiles()), (QStringList{"Zone 1", "Zone 2", "Back Door", ""}));
        QTRY_VERIFY(list->tiles().at(2)->isVisible());
        const QList<QVariantMap> added = rows("select * from tbl_sensor where sensor_id=3");
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().value("sensor_remark").toString(), QString("Back Door"));
        QCOMPARE(added.first().value("channel").toInt(), 4);
        QCOMPARE(added.first().value("room_id").toInt(), kRoom);

        // Edit: the tile opens the stored sensor; a new name is stored and shown.
        press(list->tiles().at(2));
        QVERIFY(form->isVisible());
        QCOMPARE(form->sensorId(), 3);
        QCOMPARE(form->nameEdit()->text(), QString("Back Door"));
        QCOMPARE(form->zoneEdit()->text(), QString("4"));
        type(form->nameEdit(), "Garage Door");
        form->saveButton()->click();
        QVERIFY(tab->isVisible());
        QCOMPARE(captions(list->tiles()), (QStringList{"Zone 1", "Zone 2", "Garage Door", ""}));
        QCOMPARE(count("tbl_sensor"), 3);

        // Delete: the tile's delete icon removes the sensor at once.
        auto* remove = list->tiles().at(2)->findChild<QtMaterialIconButton*>();
        QVERIFY(remove);
        QTRY_VERIFY(remove->isVisible());
        remove->click();
        QCOMPARE(captions(list->tiles()), (QStringList{"Zone 1", "Zone 2", ""}));
        QVERIFY(rows("select * from tbl_sensor where sensor_id=3").isEmpty());
        QCOMPARE(count("tbl_sensor"), 2);
    }

private:
    void go(const QString& id, const QString& prm1, const QString& prm2)
    {
        emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    }

    TestProject project;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestSecuritySensorSetup)
#include "tst_security_sensor_setup.moc"
