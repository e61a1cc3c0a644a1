// "AC Information" and "Floor Heat Information": the form, its rules and the rows a save leaves.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/PageSettingRoomManagerACInformation.h"
#include "setup/PageSettingRoomManagerFloorHeatInformation.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Opens the air conditioner or floor heating form for one unit, fills it in, saves, and compares
// the row in tbl_air_conditioner with the one from before. Both pages are handled through
// ClimateInformationPage; the cast to the AC page is needed only for the Panel and IR controls.
// Stored rows must exist before openPage(), which shows the page and then announces the unit on
// gl_socket. The central rule is that values reported by a device outlive an edit only while type,
// subnet, device and channel stay the same.
const int kRoom = TestProject::kLivingRoom;

// A unit as the device left it: model, firmware, limits, set points and last state.
void insertClimate(int number, int type, int subnet, int device, int channel, int hideRoomTemperature = 0)
{
    // The reported values are all non-zero or non-empty, so a kept value can be told from a
    // cleared one.
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,channel,"
        "status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
        "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
        "room_temperature,room_temperature_type,original_type,version,room_id) "
        "values(?,?,'Stored',?,?,?,1,2,3,22,24,21,23,25,1,'15','30','16',26,?,7,'V2.15',?)",
        {number, type, subnet, device, channel, hideRoomTemperature, kRoom}));
}

// Returns an empty map when there is no such row, and also when there are several. Two empty maps
// are equal, which lets a refused save of a new unit pass the before and after comparison.
QVariantMap climateRow(int number)
{
    const QList<QVariantMap> found =
        rows("select * from tbl_air_conditioner where room_id=? and air_conditioner_no=?", {kRoom, number});
    return found.size() == 1 ? found.first() : QVariantMap();
}

// The holder owns the page and the returned pointer is valid only as long as the holder keeps it.
// Callers may cast it to the AC page only when floorHeat is false.
ClimateInformationPage* openPage(bool floorHeat, int number, std::unique_ptr<ClimateInformationPage>& holder)
{
    if (floorHeat)
        holder.reset(new PageSettingRoomManagerFloorHeatInformation("Floor Heat Information",
                                                                    "Floor Heat Information", nullptr));
    else
        holder.reset(new PageSettingRoomManagerACInformation("AC Information", "AC Information", nullptr));
    // Must come before the entry signal, because a hidden page ignores it (see
    // hiddenPageIgnoresEntry).
    holder->show();
    emit gl_socket.signalsPageEnter(QString::number(number), QString::number(kRoom));
    return holder.get();
}

} // namespace

class TestClimatePages : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Must precede the delete: failWrites() blocks deletes too, so a trigger left by a stopped
        // test would keep the old rows in place.
        dropFailures("tbl_air_conditioner");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_air_conditioner"));
    }

    void emptyFormForANewUnit()
    {
        std::unique_ptr<ClimateInformationPage> holder;
        auto* page = static_cast<PageSettingRoomManagerACInformation*>(openPage(false, 1, holder));
        QCOMPARE(page->objectName(), QString("PageSettingRoomManagerACInformation"));
        QCOMPARE(page->windowTitle(), QString("Dialog"));
        QCOMPARE(page->number(), 1);
        QCOMPARE(page->roomId(), kRoom);
        QVERIFY(!page->isLoaded());
        // A new unit starts as "Panel", which shows the number field. The patch list is hidden but
        // already stands on Patch B.
        QVERIFY(page->panelButton()->isChecked());
        QVERIFY(page->numberEdit()->isVisible());
        QVERIFY(!page->patchList()->isVisible());
        QCOMPARE(page->patchList()->currentText(), QString("Patch B"));
        QVERIFY(page->nameEdit()->text().isEmpty());
        QVERIFY(!page->hideRoomTemperature()->isChecked());

        // Switching to IR swaps the two inputs, since an IR unit takes its channel from the patch
        // and not from a typed number.
        page->irButton()->click();
        QVERIFY(!page->numberEdit()->isVisible());
        QVERIFY(page->patchList()->isVisible());
    }

    void busNumbersStayInRange()
    {
        std::unique_ptr<ClimateInformationPage> holder;
        ClimateInformationPage* page = openPage(false, 0, holder);
        // The limit applies while typing, without leaving the field: 300 becomes 255, and -5 below
        // loses its sign.
        type(page->subnetEdit(), "300");
        QCOMPARE(page->subnetEdit()->text(), QString("255"));
        type(page->deviceEdit(), "-5");
        QCOMPARE(page->deviceEdit()->text(), QString("5"));
        type(page->numberEdit(), "12");
        QCOMPARE(page->numberEdit()->text(), QString("12"));

        std::unique_ptr<ClimateInformationPage> floorHolder;
        // Both pages listen to gl_socket. Hiding the first one keeps it from reacting to the entry
        // meant for the floor heating page.
        holder->hide();
        ClimateInformationPage* floor = openPage(true, 2, floorHolder);
        QCOMPARE(floor->objectName(), QString("PageSettingRoomManagerFloorHeatInformation"));
        type(floor->numberEdit(), "999");
        QCOMPARE(floor->numberEdit()->text(), QString("255"));
    }

    void storedIrUnits_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("patch");
        // Channel 1 is Patch A. Channel 2 is Patch B, and so are 0 and 3, which match no patch.
        QTest::newRow("patch A") << 1 << "Patch A";
        QTest::newRow("patch B") << 2 << "Patch B";
        QTest::newRow("channel 0") << 0 << "Patch B";
        QTest::newRow("channel 3") << 3 << "Patch B";
    }

    void storedIrUnits()
    {
        QFETCH(int, channel);
        QFETCH(QString, patch);
        // Type 1 marks an IR unit. The 2 is a stored value of the hide flag other than the 1 a
        // save writes.
        insertClimate(0, 1, 1, 21, channel, 2);
        std::unique_ptr<ClimateInformationPage> holder;
        auto* page = static_cast<PageSettingRoomManagerACInformation*>(openPage(false, 0, holder));
        QVERIFY(page->isLoaded());
        QVERIFY(page->irButton()->isChecked());
        QCOMPARE(page->patchList()->currentText(), patch);
        // The stored channel shows as the patch only and is not copied into the number field.
        QVERIFY(page->numberEdit()->text().isEmpty());
        // A stored 2 ticks the box just as a 1 would.
        QVERIFY(page->hideRoomTemperature()->isChecked());
        QCOMPARE(page->nameEdit()->text(), QString("Stored"));
        QCOMPARE(page->subnetEdit()->text(), QString("1"));
        QCOMPARE(page->deviceEdit()->text(), QString("21"));
    }

    // A table of forms and the row each leaves.
    void saves_data()
    {
        QTest::addColumn<bool>("floorHeat");
        QTest::addColumn<int>("storedType");  // -1: no stored row
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("patch");  // -1: "Panel", else "IR" with this patch index
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("rowType");
        QTest::addColumn<int>("rowChannel");
        // Tells whether the columns reported by the device keep their values or are reset by the
        // save.
        QTest::addColumn<bool>("deviceValuesKept");

        // Stored rows: subnet 1, device 20, channel 1.
        QTest::newRow("AC new, panel") << false << -1 << 0 << "Lobby" << "1" << "20" << "1" << -1 << false << true
                                       << 0 << 1 << false;
        // The number field may be empty for an IR unit: patch index 0 supplies channel 1.
        QTest::newRow("AC new, IR patch A") << false << -1 << 1 << "IR unit" << "1" << "21" << "" << 0 << false
                                            << true << 1 << 1 << false;
        // The 9 in the hidden number field is ignored, and patch index 1 is stored as channel 2.
        QTest::newRow("AC new, IR patch B") << false << -1 << 1 << "IR unit" << "1" << "21" << "9" << 1 << false
                                            << true << 1 << 2 << false;
        // Subnet 1, device 20, channel 1 and the type are unchanged, so it is still the same
        // device and its reported values stay. Name and hide flag do not count.
        QTest::newRow("AC edit, same address") << false << 0 << 0 << "Renamed" << "1" << "20" << "1" << -1 << true
                                               << true << 0 << 1 << true;
        // Device 20 becomes 22, so the old readings belong to another device and are cleared.
        QTest::newRow("AC edit, new device") << false << 0 << 0 << "Renamed" << "1" << "22" << "1" << -1 << false
                                             << true << 0 << 1 << false;
        QTest::newRow("AC edit, new channel") << false << 0 << 0 << "Renamed" << "1" << "20" << "2" << -1 << false
                                              << true << 0 << 2 << false;
        // The address stays 1, 20, 1 because Patch A also means channel 1. The change of type from
        // 0 to 1 is enough to clear the values.
        QTest::newRow("AC edit, panel to IR") << false << 0 << 0 << "Renamed" << "1" << "20" << "" << 0 << false
                                              << true << 1 << 1 << false;
        // For refused rows the expected type, channel and kept flag are not looked at; saves()
        // returns after checking that nothing changed.
        QTest::newRow("AC incomplete, no name") << false << 0 << 0 << "" << "1" << "20" << "1" << -1 << false
                                                << false << 0 << 1 << true;
        QTest::newRow("AC incomplete, subnet 0") << false << -1 << 0 << "Lobby" << "0" << "20" << "1" << -1 << false
                                                 << false << 0 << 0 << false;
        QTest::newRow("AC incomplete, no AC NO") << false << -1 << 0 << "Lobby" << "1" << "20" << "" << -1 << false
                                                 << false << 0 << 0 << false;
        QTest::newRow("FH new") << true << -1 << 2 << "Floor" << "1" << "30" << "3" << -1 << false << true << 0 << 3
                                << false;
        QTest::newRow("FH edit, same address") << true << 0 << 3 << "Floor" << "1" << "20" << "1" << -1 << true
                                               << true << 0 << 1 << true;
        // Floor heating is saved as type 0. A stored 1 therefore counts as a change, and the
        // readings are cleared although the address is the same.
        QTest::newRow("FH stored type 1 saved as 0") << true << 1 << 2 << "Floor" << "1" << "20" << "1" << -1
                                                     << false << true << 0 << 1 << false;
        QTest::newRow("FH incomplete, no number") << true << -1 << 2 << "Floor" << "1" << "30" << "" << -1 << false
                                                  << false << 0 << 0 << false;
    }

    void saves()
    {
        QFETCH(bool, floorHeat);
        QFETCH(int, storedType);
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, subnet);
        QFETCH(QString, device);
        QFETCH(QString, channel);
        QFETCH(int, patch);
        QFETCH(bool, hide);
        QFETCH(bool, saved);
        QFETCH(int, rowType);
        QFETCH(int, rowChannel);
        QFETCH(bool, deviceValuesKept);

        if (storedType >= 0)
            insertClimate(number, storedType, 1, 20, 1);
        // Read before the page opens. It is an empty map when storedType is -1.
        const QVariantMap before = climateRow(number);

        std::unique_ptr<ClimateInformationPage> holder;
        ClimateInformationPage* page = openPage(floorHeat, number, holder);
        QCOMPARE(page->isLoaded(), storedType >= 0);
        type(page->nameEdit(), name);
        type(page->subnetEdit(), subnet);
        type(page->deviceEdit(), device);
        if (patch >= 0) {
            auto* ac = static_cast<PageSettingRoomManagerACInformation*>(page);
            // IR is chosen before the patch, as a user would do it, since the patch list is hidden
            // under "Panel".
            ac->irButton()->click();
            ac->patchList()->setCurrentIndex(patch);
            ac->numberEdit()->setText(channel);  // hidden, and not what is stored
        } else {
            // Only the AC page has the Panel and IR choice, so the cast is kept away from floor
            // heating.
            if (!floorHeat)
                static_cast<PageSettingRoomManagerACInformation*>(page)->panelButton()->click();
            type(page->numberEdit(), channel);
        }
        page->hideRoomTemperature()->setChecked(hide);

        // Created after the form is filled, so the counts cover the save alone.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        page->saveButton()->click();

        const QVariantMap after = climateRow(number);
        if (!saved) {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), QString("Please input the complete content!"));
            QCOMPARE(pages.count(), 0);
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(notices.count(), 0);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first(), QList<QVariant>({"Edit Room", "Edit Room", QString::number(kRoom), "0"}));
        // Counts the whole table, so a row saved under a different number or left beside the new
        // one would be noticed.
        QCOMPARE(count("tbl_air_conditioner"), 1);
        QCOMPARE(after.value("air_conditioner_type").toInt(), rowType);
        QCOMPARE(after.value("remark").toString(), name);
        QCOMPARE(after.value("subnet_id").toInt(), subnet.toInt());
        QCOMPARE(after.value("device_id").toInt(), device.toInt());
        // Compared with rowChannel and not with the typed text, because for IR units the two
        // differ: 9 typed, 2 stored.
        QCOMPARE(after.value("channel").toInt(), rowChannel);
        QCOMPARE(after.value("room_temperature_type").toInt(), hide ? 1 : 0);
        QCOMPARE(after.value("room_id").toInt(), kRoom);
        // These columns have no field in the form. They come from the device, so a save either
        // carries them over or resets them.
        const QStringList reported = {"status", "mode", "speed", "current_temperature", "current_cool_temperature",
                                      "current_heat_temperature", "current_auto_temperature",
                                      "current_dry_temperature", "temperature_unit", "function", "high_limit",
                                      "low_limit", "room_temperature", "original_type", "version"};
        for (const QString& column : reported) {
            if (deviceValuesKept) {
                QCOMPARE(after.value(column), before.value(column));
            } else {
                // The function, both limits and the version are text columns and reset to an empty
                // text. The others are numbers and reset to 0.
                const bool text = column == "function" || column.endsWith("limit") || column == "version";
                QCOMPARE(after.value(column).toString(), text ? QString("") : QString("0"));
            }
        }
    }

    void storedHiddenTemperatureSavesAsOne()
    {
        insertClimate(0, 0, 1, 20, 1, 2);
        std::unique_ptr<ClimateInformationPage> holder;
        ClimateInformationPage* page = openPage(false, 0, holder);
        QVERIFY(page->hideRoomTemperature()->isChecked());
        page->saveButton()->click();
        // The box knows only ticked or not, so the stored 2 becomes 1 even when nothing was
        // edited.
        QCOMPARE(climateRow(0).value("room_temperature_type").toInt(), 1);
    }

    void failedSaveStaysAndSaysSo()
    {
        insertClimate(1, 0, 1, 20, 1);
        const QVariantMap before = climateRow(1);
        // Set after the fixture row, which it would otherwise block. Opening the page still works
        // because the triggers act on writes only.
        failWrites("tbl_air_conditioner");
        std::unique_ptr<ClimateInformationPage> holder;
        ClimateInformationPage* page = openPage(false, 1, holder);
        type(page->deviceEdit(), "25");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        page->saveButton()->click();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the air conditioner!"));
        QCOMPARE(pages.count(), 0);
        // The page stays open after the failure, so the input is not lost.
        QVERIFY(page->isVisible());
        dropFailures("tbl_air_conditioner");
        // The whole row is compared: neither the new device 25 nor a cleared reading may be left
        // behind.
        QCOMPARE(climateRow(1), before);
    }

    void hiddenPageIgnoresEntry()
    {
        insertClimate(0, 0, 1, 20, 1);
        // Built without show(). The row for unit 0 exists, so an empty form proves that the entry
        // was ignored and not that there was nothing to load.
        PageSettingRoomManagerACInformation page("AC Information", "AC Information", nullptr);
        emit gl_socket.signalsPageEnter("0", QString::number(kRoom));
        QVERIFY(!page.isLoaded());
        QVERIFY(page.nameEdit()->text().isEmpty());
    }

private:
    // One project serves all tests of the class, which is why init() has to empty the table.
    TestProject project;
};

QTEST_MAIN(TestClimatePages)
#include "tst_climate_pages.moc"
