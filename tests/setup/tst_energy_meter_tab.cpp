// The "Energy Meter" tab: loading, the field rules and the row written when "Edit Room" is left.

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "items/DeviceRecords.h"
#include "items/EnergyMeterBasicItem.h"
#include "items/EnergyMeterItem.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/EnergyMeterFields.h"
#include "setup/PageSettingRoomManagerEnergyMeter.h"
#include "sim/SimDefaultDevices.h"
#include "store/DashedNumbers.h"
#include "support/HandTicks.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// The room insertMeter() writes to and meters() reads from, so a test sees all the meter rows it
// caused.
const int kRoom = TestProject::kBedroom;

// The address, tier and price columns take raw text so that malformed lists can be stored. Mind
// the column names: degree holds the three tier limits, as in "520-1200-2000", and ladder holds
// the four prices, as in "1.0-1.0-1.0-1.0".
void insertMeter(int type, const QString& subnet, const QString& device, const QString& channel,
                 const QString& degree, const QString& ladder, const QString& unit)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                 "price_unit,room_id) values(?,?,?,?,?,?,?,?)",
                                 {type, subnet, device, channel, degree, ladder, unit, kRoom}));
}

// Returns whole rows of the room, so a test can see a second row written by mistake, and
// failedSaveSaysSo() can compare the row before and after.
QList<QVariantMap> meters()
{
    return rows("select * from tbl_power_meter where room_id=?", {kRoom});
}

using Tab = PageSettingRoomManagerEnergyMeter;

} // namespace

// The tab has a load and a leave: initDlgCtrl() fills the form from the room's row, and
// signalsPageLeave("Edit Room") on gl_socket writes, updates or removes that row and sets roomId()
// back to 0. The tests change the form in between, either with setText(), which skips the rules
// applied while typing, or with the typing helpers, which trigger them. Notices are counted on
// gl_socket, so the place where a spy is created decides which corrections it sees.
class TestEnergyMeterTab : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Goes first because a write failure left by failedSaveSaysSo() would also stop the delete
        // below.
        dropFailures("tbl_power_meter");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_power_meter"));
        tab.reset(new Tab(nullptr));
        // isVisible() is true only when the parents are shown too, so the visibility checks need a
        // shown tab.
        tab->show();
    }

    // The tab listens to the global gl_socket; destroying it here ends that connection, so it
    // can't react to signals sent by a later test.
    void cleanup() { tab.reset(); }

    void scanning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QList<double>>("values");
        // Values are separated by dashes and missing ones become 0, so the result has count
        // entries: "12" with count 3 gives 12, 0, 0.
        QTest::newRow("three numbers") << "1-2-3" << 3 << false << QList<double>{1, 2, 3};
        QTest::newRow("first only") << "12" << 3 << false << QList<double>{12, 0, 0};
        QTest::newRow("stops at a letter") << "1.5-2-x" << 4 << true << QList<double>{1.5, 2, 0, 0};
        QTest::newRow("empty") << "" << 3 << false << QList<double>{0, 0, 0};
        QTest::newRow("four decimals") << "0.1234-1.0-2-3.5" << 4 << true << QList<double>{0.1234, 1, 2, 3.5};
        // Without decimals the 5 is taken, the point is not a dash, and reading ends there; the 6
        // after it is lost.
        QTest::newRow("integers stop at a point") << "4-5.5-6" << 3 << false << QList<double>{4, 5, 0};
    }

    void scanning()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(bool, decimals);
        QFETCH(QList<double>, values);
        QCOMPARE(scanDashedNumbers(text, count, decimals), values);
    }

    void priceTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        // A price keeps at least one decimal and at most four, with no padding in between: 1 gives
        // "1.0", 0.25 stays "0.25", 0.123456 is rounded to "0.1235".
        QTest::newRow("whole") << 1.0 << "1.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("one decimal") << 1.5 << "1.5";
        QTest::newRow("two decimals") << 0.25 << "0.25";
        QTest::newRow("four decimals") << 0.1234 << "0.1234";
        QTest::newRow("rounded to four") << 0.123456 << "0.1235";
        QTest::newRow("large") << 12.3 << "12.3";
    }

    void priceTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(formatPrice(price), text);
    }

    void emptyRoomLoadsDefaults()
    {
        QCOMPARE(tab->objectName(), QString("PageSettingRoomManagerEnergyMeter"));
        tab->initDlgCtrl(kRoom);
        QCOMPARE(tab->roomId(), kRoom);
        QCOMPARE(tab->dataSource(), 0);
        // The address has no default, unlike the prices, the unit and the tiers, so an untouched
        // new form has no complete address.
        QVERIFY(tab->subnetEdit(0)->text().isEmpty());
        QVERIFY(tab->deviceEdit(0)->text().isEmpty());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tab->priceEdit(i)->text(), QString("1.0"));
        QCOMPARE(tab->unitEdit()->text(), QString("USD"));
        QCOMPARE(tab->tierEdit(0)->text(), QString("520"));
        QCOMPARE(tab->tierEdit(1)->text(), QString("1200"));
        QCOMPARE(tab->tierEdit(2)->text(), QString("2000"));
        // Source 0 needs one subnet and device pair; the fields of the other sources are loaded as
        // well but stay hidden.
        QVERIFY(tab->subnetEdit(0)->isVisible());
        QVERIFY(tab->deviceEdit(0)->isVisible());
        QVERIFY(!tab->subnetEdit(1)->isVisible());
        QVERIFY(!tab->channelEdit()->isVisible());
        QVERIFY(!tab->priceEdit(0)->isVisible());
        QVERIFY(!tab->tierEdit(0)->isVisible());

        // Source 1 shows the three pairs, the prices, the unit and the tiers; source 2 shows the
        // channel and hides what source 1 added.
        tab->sourceButton(1)->click();
        QVERIFY(tab->subnetEdit(2)->isVisible());
        QVERIFY(tab->priceEdit(3)->isVisible());
        QVERIFY(tab->unitEdit()->isVisible());
        QVERIFY(tab->tierEdit(2)->isVisible());
        QVERIFY(!tab->channelEdit()->isVisible());
        tab->sourceButton(2)->click();
        QVERIFY(tab->channelEdit()->isVisible());
        QVERIFY(!tab->subnetEdit(1)->isVisible());
        QVERIFY(!tab->priceEdit(0)->isVisible());
    }

    void storedRowsLoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("ladder");
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("shown");  // subnets, devices of the three pairs, channel, 4 prices, unit, tiers

        // Zeros mark unused pairs and show as empty fields. A price that can't be read shows as
        // 0.0, not as the default 1.0: "1.5-2-x" gives 1.5, 2.0, 0.0, 0.0.
        QTest::newRow("devices, one pair") << 1 << "1-0-0" << "12-0-0" << "1.5-2-x" << 1
                                           << QStringList{"1", "", "", "12", "", "", "", "1.5", "2.0", "0.0",
                                                          "0.0", "EUR", "100", "200", "300"};
        // The three pairs count only as a set: the third device is 0, so the second pair is left
        // out as well, though 2 and 5 are both present.
        QTest::newRow("devices, incomplete pairs") << 1 << "1-2-3" << "4-5-0" << "0.1234-1-1-1" << 1
                                                   << QStringList{"1", "", "", "4", "", "", "", "0.1234", "1.0",
                                                                  "1.0", "1.0", "EUR", "100", "200", "300"};
        QTest::newRow("devices, three pairs") << 1 << "1-2-3" << "4-5-6" << "1-1-1-1" << 1
                                              << QStringList{"1", "2", "3", "4", "5", "6", "", "1.0", "1.0", "1.0",
                                                             "1.0", "EUR", "100", "200", "300"};
        // The digits in front of a letter still count, so "3x" gives 3. In the price list the 2 of
        // "2x" is kept, but reading ends at the x, and 3 and 4 are lost.
        QTest::newRow("devices, lists read as far as they parse")
            << 1 << "1-2-3x" << "4-5-6" << "1.5-2x-3-4" << 1
            << QStringList{"1", "2", "3", "4", "5", "6", "", "1.5", "2.0", "0.0", "0.0", "EUR", "100", "200", "300"};
        // storedRowsLoad() stores tiers 100-200-300 and EUR for this row too, but types 2 and 5
        // ignore them and show the defaults. The channel works the other way round: type 1 leaves
        // the field empty, though 3 is stored.
        QTest::newRow("three-phase meter") << 2 << "1" << "36" << "" << 2
                                           << QStringList{"1", "", "", "36", "", "", "3", "1.0", "1.0", "1.0",
                                                          "1.0", "USD", "520", "1200", "2000"};
        // A type that matches no source falls back to source 0, but its address and channel are
        // still loaded.
        QTest::newRow("unknown type") << 5 << "1" << "36" << "" << 0
                                      << QStringList{"1", "", "", "36", "", "", "3", "1.0", "1.0", "1.0", "1.0",
                                                     "USD", "520", "1200", "2000"};
    }

    void storedRowsLoad()
    {
        QFETCH(int, type);
        QFETCH(QString, subnet);
        QFETCH(QString, device);
        QFETCH(QString, ladder);
        QFETCH(int, source);
        QFETCH(QStringList, shown);
        insertMeter(type, subnet, device, "3", "100-200-300", ladder, "EUR");
        tab->initDlgCtrl(kRoom);
        QCOMPARE(tab->dataSource(), source);
        QStringList texts;
        // Collected in the order of the shown column: the three subnets first, then the three
        // devices, not pair by pair.
        for (int pair = 0; pair < 3; ++pair)
            texts << tab->subnetEdit(pair)->text();
        for (int pair = 0; pair < 3; ++pair)
            texts << tab->deviceEdit(pair)->text();
        texts << tab->channelEdit()->text();
        for (int i = 0; i < 4; ++i)
            texts << tab->priceEdit(i)->text();
        texts << tab->unitEdit()->text();
        for (int i = 0; i < 3; ++i)
            texts << tab->tierEdit(i)->text();
        QCOMPARE(texts, shown);
    }

    void corrections_data()
    {
        QTest::addColumn<QString>("field");  // "price", "unit" or "tier1".."tier3"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tiers");   // before
        QTest::addColumn<QStringList>("result");  // the field's text, then the three tiers

        const QStringList defaults = {"520", "1200", "2000"};
        // The first expected text repeats the edited field, so for a tier the same value appears
        // twice in the list.
        QTest::newRow("price 0") << "price" << "0" << defaults << QStringList{"1.0", "520", "1200", "2000"};
        // No sign and no letters can be typed.
        QTest::newRow("price -2") << "price" << "-2" << defaults << QStringList{"2", "520", "1200", "2000"};
        QTest::newRow("price abc") << "price" << "abc" << defaults << QStringList{"1.0", "520", "1200", "2000"};
        QTest::newRow("price 0.5") << "price" << "0.5" << defaults << QStringList{"0.5", "520", "1200", "2000"};
        QTest::newRow("empty unit") << "unit" << "" << defaults << QStringList{"USD", "520", "1200", "2000"};
        QTest::newRow("tier 0") << "tier1" << "0" << defaults << QStringList{"1", "1", "1200", "2000"};
        // Tiers are fitted from the top down, each cut to the one after it: with 800, 500, 2000
        // the 500 fits under 2000, then 800 is cut to 500.
        QTest::newRow("first above second") << "tier2" << "500" << QStringList{"800", "1200", "2000"}
                                            << QStringList{"500", "500", "500", "2000"};
        // The third tier becomes 3, so 10 is cut to 3, and then 5 to 3.
        QTest::newRow("third below both") << "tier3" << "3" << QStringList{"5", "10", "2000"}
                                          << QStringList{"3", "3", "3", "3"};
        // The limit of 255 is for addresses; tiers do not share it.
        QTest::newRow("above 255 kept") << "tier3" << "5000" << defaults
                                        << QStringList{"5000", "520", "1200", "5000"};
    }

    void corrections()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, tiers);
        QFETCH(QStringList, result);
        tab->initDlgCtrl(kRoom);
        // The price and tier fields are hidden for source 0, and a hidden widget can't take the
        // keyboard focus.
        tab->sourceButton(1)->click();
        for (int i = 0; i < 3; ++i)
            tab->tierEdit(i)->setText(tiers.at(i));
        // "tier2" ends in 2, which gives index 1.
        QLineEdit* edit = field == "price"  ? tab->priceEdit(1)
                          : field == "unit" ? tab->unitEdit()
                                            : tab->tierEdit(field.right(1).toInt() - 1);
        typeAndLeave(edit, text);
        QStringList shown = {edit->text()};
        for (int i = 0; i < 3; ++i)
            shown << tab->tierEdit(i)->text();
        QCOMPARE(shown, result);
    }

    void addressesStayInRange()
    {
        tab->initDlgCtrl(kRoom);
        // Corrected while typing: the field is not left here, and 256 has already become 255. In
        // the second case the minus sign is refused and the 1 remains.
        type(tab->subnetEdit(0), "256");
        QCOMPARE(tab->subnetEdit(0)->text(), QString("255"));
        type(tab->deviceEdit(2), "-1");
        QCOMPARE(tab->deviceEdit(2)->text(), QString("1"));
    }

    // A table of forms and the row each leaves when "Edit Room" is left.
    void leaveSaves_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("addresses");  // subnet, device of the three pairs, then channel
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QStringList>("tiers");
        QTest::addColumn<QStringList>("row");  // type, subnet, device, channel, degree, ladder, unit; empty: none
        QTest::addColumn<int>("corrections");   // notices of fields corrected

        const QStringList ones = {"1.0", "1.0", "1.0", "1.0"};
        const QStringList tiers = {"520", "1200", "2000"};
        // A row holds just the columns its source uses: here channel, tiers, prices and unit are
        // written empty, although the form has values for most of them.
        QTest::newRow("Vesk") << false << 0 << QStringList{"1", "35", "", "", "", "", ""} << ones << tiers
                              << QStringList{"0", "1", "35", "", "", "", ""} << 0;
        QTest::newRow("Vesk, update") << true << 0 << QStringList{"2", "35", "", "", "", "", ""} << ones << tiers
                                      << QStringList{"0", "2", "35", "", "", "", ""} << 0;
        // An address made incomplete removes the stored row instead of leaving the old one.
        QTest::newRow("Vesk without subnet") << true << 0 << QStringList{"", "35", "", "", "", "", ""} << ones
                                             << tiers << QStringList{} << 0;
        QTest::newRow("3 phase, channel 3") << false << 2 << QStringList{"1", "36", "", "", "", "", "3"} << ones
                                            << tiers << QStringList{"2", "1", "36", "3", "", "", ""} << 0;
        // Channel 0 counts as no channel, so this address is incomplete and the stored row goes.
        QTest::newRow("3 phase without channel") << true << 2 << QStringList{"1", "36", "", "", "", "", "0"} << ones
                                                 << tiers << QStringList{} << 0;
        QTest::newRow("devices, first pair") << false << 1 << QStringList{"1", "12", "", "", "", "", ""} << ones
                                             << tiers
                                             << QStringList{"1", "1-0-0", "12-0-0", "", "520-1200-2000",
                                                            "1.0-1.0-1.0-1.0", "USD"} << 0;
        QTest::newRow("devices, three pairs") << false << 1 << QStringList{"1", "12", "1", "13", "2", "14", ""}
                                              << ones << tiers
                                              << QStringList{"1", "1-1-2", "12-13-14", "", "520-1200-2000",
                                                             "1.0-1.0-1.0-1.0", "USD"} << 0;
        // The second pair, 1 and 13, is complete, yet it is dropped with the third; the row falls
        // back to the first pair with zeros for the others.
        QTest::newRow("devices, third pair incomplete") << false << 1 << QStringList{"1", "12", "1", "13", "2", "", ""}
                                                        << ones << tiers
                                                        << QStringList{"1", "1-0-0", "12-0-0", "", "520-1200-2000",
                                                                       "1.0-1.0-1.0-1.0", "USD"} << 0;
        // "2" gains a decimal and 0.123456 is rounded to 0.1235 on writing; neither counts as a
        // correction, so no notice is expected.
        QTest::newRow("devices, fine prices") << false << 1 << QStringList{"1", "12", "", "", "", "", ""}
                                              << QStringList{"0.1234", "0.25", "2", "0.123456"} << tiers
                                              << QStringList{"1", "1-0-0", "12-0-0", "", "520-1200-2000",
                                                             "0.1234-0.25-2.0-0.1235", "USD"} << 0;
        // setText() gets past the input rules, so even "x" reaches the save. "0" and "x" are each
        // set to 1.0, with one notice per price.
        QTest::newRow("devices, bad price") << false << 1 << QStringList{"1", "12", "", "", "", "", ""}
                                            << QStringList{"0", "x", "1.5", "3"} << tiers
                                            << QStringList{"1", "1-0-0", "12-0-0", "", "520-1200-2000",
                                                           "1.0-1.0-1.5-3.0", "USD"} << 2;
        // 500 fits under 2000, then 800 is cut to 500, which makes one notice.
        QTest::newRow("devices, tiers not ascending") << false << 1 << QStringList{"1", "12", "", "", "", "", ""}
                                                      << ones << QStringList{"800", "500", "2000"}
                                                      << QStringList{"1", "1-0-0", "12-0-0", "", "500-500-2000",
                                                                     "1.0-1.0-1.0-1.0", "USD"} << 1;
        QTest::newRow("devices without device") << true << 1 << QStringList{"1", "", "", "", "", "", ""} << ones
                                                << tiers << QStringList{} << 0;
    }

    void leaveSaves()
    {
        QFETCH(bool, stored);
        QFETCH(int, source);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, tiers);
        QFETCH(QStringList, row);
        QFETCH(int, corrections);
        if (stored)
            insertMeter(0, "9", "9", "", "", "", "");
        const QList<QVariantMap> before = meters();
        tab->initDlgCtrl(kRoom);
        tab->sourceButton(source)->click();
        for (int pair = 0; pair < 3; ++pair) {
            tab->subnetEdit(pair)->setText(addresses.at(pair * 2));
            tab->deviceEdit(pair)->setText(addresses.at(pair * 2 + 1));
        }
        tab->channelEdit()->setText(addresses.at(6));
        for (int i = 0; i < 4; ++i)
            tab->priceEdit(i)->setText(prices.at(i));
        for (int i = 0; i < 3; ++i)
            tab->tierEdit(i)->setText(tiers.at(i));

        // Created after the form is filled, so it counts what the save itself corrects.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageLeave("Edit Room");
        QCOMPARE(notices.count(), corrections);
        // Room 0 means that nothing is loaded; onlyTheEditorsLeaveSaves() checks that a further
        // leave then writes nothing.
        QCOMPARE(tab->roomId(), 0);

        const QList<QVariantMap> after = meters();
        // With no expected row, a stored one must have been deleted too, not just left as it was.
        if (row.isEmpty()) {
            QCOMPARE(after.size(), 0);
            return;
        }
        QCOMPARE(after.size(), 1);
        // The same id shows that the stored row was updated in place, not deleted and replaced by
        // a new one.
        if (stored)
            QCOMPARE(after.first().value("id"), before.first().value("id"));
        const QStringList columns = {"type", "subnet_id", "device_id", "channel", "degree", "ladder", "price_unit"};
        QStringList values;
        for (const QString& column : columns)
            values << after.first().value(column).toString();
        QCOMPARE(values, row);
    }

    // Leaving after only looking (or after changing one field) keeps every other stored text.
    void untouchedFieldsKeepTheirText_data()
    {
        QTest::addColumn<QStringList>("stored");  // type, subnet, device, channel, degree, ladder, unit
        QTest::addColumn<QString>("field");       // "" (nothing typed), "unit", "price1", "tier3"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");

        const QStringList sparse = {"1", "1", "12", "", "", "", "EUR"};
        // If the whole form were saved, the subnet "1" would turn into "1-0-0" and the empty lists
        // into numbers, so the save has to go by the fields that changed.
        QTest::newRow("devices, empty lists") << sparse << "" << "" << sparse;
        // A leave without edits must not tidy up: 50 stays after 100, and the x stays in the price
        // list.
        QTest::newRow("devices, odd lists")
            << QStringList{"1", "1-2-3", "4-5-0", "", "100-50-300", "1.5-2-x", "EUR"} << "" << ""
            << QStringList{"1", "1-2-3", "4-5-0", "", "100-50-300", "1.5-2-x", "EUR"};
        // Device 0 makes no complete address, but with nothing changed the row is kept; in
        // leaveSaves() it is the edited form that removes the row.
        QTest::newRow("Vesk without device") << QStringList{"0", "1", "0", "", "", "", ""} << "" << ""
                                             << QStringList{"0", "1", "0", "", "", "", ""};
        QTest::newRow("3 phase, odd address") << QStringList{"2", "1-0-0", "36", "3", "", "", ""} << "" << ""
                                              << QStringList{"2", "1-0-0", "36", "3", "", "", ""};
        QTest::newRow("unit changed") << sparse << "unit" << "AUD"
                                      << QStringList{"1", "1", "12", "", "", "", "AUD"};
        // A ladder that is written holds no price of 0: the empty ones get the default, with a word.
        QTest::newRow("a price changed") << sparse << "price1" << "0.5"
                                         << QStringList{"1", "1", "12", "", "", "1.0-0.5-1.0-1.0", "EUR"};
        // Tiers and prices are saved separately: the tier list is rewritten as 100-200-400 while
        // the empty price list stays empty.
        QTest::newRow("a tier changed") << QStringList{"1", "1", "12", "", "100-200-300", "", "EUR"} << "tier3"
                                        << "400" << QStringList{"1", "1", "12", "", "100-200-400", "", "EUR"};
    }

    void untouchedFieldsKeepTheirText()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        insertMeter(stored.at(0).toInt(), stored.at(1), stored.at(2), stored.at(3), stored.at(4), stored.at(5),
                    stored.at(6));
        tab->initDlgCtrl(kRoom);
        if (!field.isEmpty()) {
            QLineEdit* edit = field == "unit"     ? tab->unitEdit()
                              : field == "price1" ? tab->priceEdit(1)
                                                  : tab->tierEdit(2);
            typeAndLeave(edit, typed);
        }
        // Made after the typing, so it holds the notices of the leave alone.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageLeave("Edit Room");
        if (field == "price1") {
            QCOMPARE(notices.count(), 3); // one per empty price
            for (const QList<QVariant>& notice : notices)
                QCOMPARE(notice.at(0).toString(), QString("The price must be above 0: it was set to 1.0!"));
        } else {
            QCOMPARE(notices.count(), 0);
        }
        const QList<QVariantMap> rowsAfter = meters();
        QCOMPARE(rowsAfter.size(), 1);
        QStringList values;
        for (const char* column : {"type", "subnet_id", "device_id", "channel", "degree", "ladder", "price_unit"})
            values << rowsAfter.first().value(column).toString();
        QCOMPARE(values, after);
    }

    // What the user types is taken as typed, or corrected with a word.
    void typedValuesCorrectedAloud_data()
    {
        QTest::addColumn<QString>("field");  // "price" or "tier1"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");  // the price, then the three tiers
        QTest::addColumn<QStringList>("notices");

        QTest::newRow("price abc") << "price" << "abc" << QStringList{"1.0", "520", "1200", "2000"}
                                   << QStringList{"The price must be above 0: it was set to 1.0!"};
        // The minus sign does not get into the field, so 1 is left, a valid price. It stays "1" on
        // screen and is written as "1.0".
        QTest::newRow("price -1") << "price" << "-1" << QStringList{"1", "520", "1200", "2000"} << QStringList{};
        // The e is refused like other letters, and the digits around it close up to 1.53.
        QTest::newRow("price 1.5e3") << "price" << "1.5e3" << QStringList{"1.53", "520", "1200", "2000"}
                                     << QStringList{};
        QTest::newRow("price 0") << "price" << "0" << QStringList{"1.0", "520", "1200", "2000"}
                                 << QStringList{"The price must be above 0: it was set to 1.0!"};
        // The edited tier gives way here: 3000 is cut to 1200, because the fitting runs from the
        // top tier down, whichever field was changed.
        QTest::newRow("first tier 3000") << "tier1" << "3000" << QStringList{"1.0", "1200", "1200", "2000"}
                                         << QStringList{"Each tier must not be above the next: the tiers were set "
                                                        "to 1200-1200-2000!"};
        QTest::newRow("first tier -5") << "tier1" << "-5" << QStringList{"1.0", "5", "1200", "2000"} << QStringList{};
        QTest::newRow("first tier 0") << "tier1" << "0" << QStringList{"1.0", "1", "1200", "2000"}
                                      << QStringList{"A tier must be at least 1: it was set to 1!"};
    }

    void typedValuesCorrectedAloud()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notices);
        tab->initDlgCtrl(kRoom);
        tab->sourceButton(1)->click();
        // Without a complete address the leave would write no row to compare.
        tab->subnetEdit(0)->setText("1");
        tab->deviceEdit(0)->setText("12");
        // Made before the typing, so it holds the notices of both the edit and the leave: a value
        // corrected in the field must not be announced again on saving.
        QSignalSpy told(&gl_socket, &BroadcastSocket::signalsInformation);
        typeAndLeave(field == "price" ? tab->priceEdit(0) : tab->tierEdit(0), typed);
        QStringList texts{tab->priceEdit(0)->text()};
        for (int i = 0; i < 3; ++i)
            texts << tab->tierEdit(i)->text();
        QCOMPARE(texts, shown);
        emit gl_socket.signalsPageLeave("Edit Room");
        QStringList said;
        for (const QList<QVariant>& args : qAsConst(told))
            said << args.at(0).toString();
        QCOMPARE(said, notices);
        const QList<QVariantMap> rowsAfter = meters();
        QCOMPARE(rowsAfter.size(), 1);
        QCOMPARE(rowsAfter.first().value("degree").toString(), shown.mid(1).join('-'));
        // section() takes the first price of the stored list. The field may show "1" where the row
        // has "1.0", so the shown text goes through formatPrice() before comparing.
        QCOMPARE(rowsAfter.first().value("ladder").toString().section('-', 0, 0),
                 formatPrice(shown.at(0).toDouble()));
    }

    void onlyTheEditorsLeaveSaves()
    {
        tab->initDlgCtrl(kRoom);
        tab->subnetEdit(0)->setText("1");
        tab->deviceEdit(0)->setText("35");
        // Leaving another page must neither write nor unload: the room is still kRoom afterwards,
        // so the later leave can save.
        emit gl_socket.signalsPageLeave("AC Information");
        QCOMPARE(meters().size(), 0);
        QCOMPARE(tab->roomId(), kRoom);

        emit gl_socket.signalsPageLeave("Edit Room");
        QCOMPARE(meters().size(), 1);
        // A second leave without a new load writes nothing.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_power_meter"));
        emit gl_socket.signalsPageLeave("Edit Room");
        QCOMPARE(meters().size(), 0);
    }

    void failedSaveSaysSo()
    {
        insertMeter(0, "9", "9", "", "", "", "");
        const QList<QVariantMap> before = meters();
        tab->initDlgCtrl(kRoom);
        // Gives the leave something to write, as an unchanged form keeps its row.
        tab->subnetEdit(0)->setText("1");
        failWrites("tbl_power_meter");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageLeave("Edit Room");
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the energy meter!"));
        // The tab is unloaded even though the save failed, so the edit does not stay behind for
        // the next leave.
        QCOMPARE(tab->roomId(), 0);
        dropFailures("tbl_power_meter");
        QCOMPARE(meters(), before);
    }

    void everySourceOfferedIsAnsweredBySimulator_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("firstQuery"); // the first request of the source's poll
        // Source 0 starts its poll with another request than the other two, so the first frame
        // shows that the item followed the saved type.
        QTest::newRow("Vesk (the default)") << 0 << "" << int(Opcode::readMeterData);
        QTest::newRow("Devices") << 1 << "" << int(Opcode::readDeviceTime);
        QTest::newRow("3 Phase Meter, channel 1") << 2 << "1" << int(Opcode::readDeviceTime);
        QTest::newRow("3 Phase Meter, channel 3") << 2 << "3" << int(Opcode::readDeviceTime);
    }

    // A room set up from nothing against the simulator's default devices: each source the tab
    // offers, at the default energy meter's address, is read in full without a repeated query.
    void everySourceOfferedIsAnsweredBySimulator()
    {
        QFETCH(int, source);
        QFETCH(QString, channel);
        QFETCH(int, firstQuery);
        BusSimulator& bus = project.bus();
        // The project and its bus serve all the data rows, so the devices are added just once.
        if (!bus.device(1, 35))
            addDefaultDevices(bus);
        // With a running timer the requests would depend on timing; tickPoll() steps the item by
        // hand instead.
        DeviceItem::setTickInterval(kNoTick);

        tab->initDlgCtrl(kRoom);
        tab->sourceButton(source)->click();
        tab->subnetEdit(0)->setText("1");
        tab->deviceEdit(0)->setText("35");
        if (!channel.isEmpty())
            tab->channelEdit()->setText(channel);
        // The record comes from the row the tab saved, not from a struct filled in by the test.
        emit gl_socket.signalsPageLeave("Edit Room");
        energyMeter record{};
        QVERIFY(readRoomEnergyMeter(kRoom, record));
        QCOMPARE(record.type, source);

        // Frames still on their way have to arrive before the list is cleared, or they would be
        // counted among the item's requests.
        QVERIFY(settleBus(bus));
        bus.clearReceived();
        EnergyMeterItem item(record, QColor(61, 83, 102));
        item.resize(1400, 320);
        item.show();
        item.getStatus(0);
        QVERIFY(tickPoll(item, bus) != kBusStuck);
        const QList<SimFrame> asked = bus.received();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(int(asked.first().opcode), firstQuery);
        QVERIFY2(item.isFinished(), qPrintable(QString("%1 requests").arg(asked.size())));
        // Every request was answered at once: none was sent twice.
        QSet<QByteArray> requests;
        for (const SimFrame& frame : asked) {
            QCOMPARE(int(frame.targetDevice), 35);
            // Opcode and content identify a request. The colon keeps them apart: without it,
            // opcode 1 with content 2345 and opcode 123 with content 45 would give the same key.
            const QByteArray key = QByteArray::number(frame.opcode) + ':' + frame.content.toHex();
            QVERIFY2(!requests.contains(key), key.constData());
            requests.insert(key);
        }
        QVERIFY(item.readingPanel()->powerText() != QString("..."));
        QVERIFY(item.readingPanel()->billText() != QString("..."));
        auto* series = qobject_cast<QtCharts::QBarSeries*>(item.costChart()->chart()->series().first());
        QCOMPARE(series->barSets().first()->count(), 12);
        emit gl_socket.signalsStopRefresh(false);
    }

private:
    TestProject project;
    // Rebuilt by init() for each test, so no form state carries over.
    std::unique_ptr<Tab> tab;
};

QTEST_MAIN(TestEnergyMeterTab)
#include "tst_energy_meter_tab.moc"
