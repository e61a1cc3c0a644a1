/*
 * Builds the rows of four lookup tables that pair a stored value with its display text. In each
 * table a policy number selects one list, and the index gives an entry's place within that list.
 * Fixed entries come from constant arrays and regular runs are generated in loops, and each
 * function gathers all its rows before a single writeSeedRows call. The same value can carry
 * different texts under different policies, so a lookup by value needs the policy too.
 */
#include "store/SeedTables.h"

#include "store/FreeCommandTypes.h"

#include <QString>
#include <cmath>

namespace {

// The index is the place in the list and the value is the number stored for the choice; they often
// differ, so neither can stand in for the other.
struct NamedValue {
    int index;
    int value;
    const char* item;
};

// Rows of one list: (policy, index, value, item).
void appendList(QVector<QVariantList>& rows, int policy, const NamedValue* entries, int count)
{
    for (int i = 0; i < count; ++i)
        rows.append({policy, entries[i].index, entries[i].value, QString::fromUtf8(entries[i].item)});
}

// Takes the entry count from the array type, so adding or removing an entry needs no other change.
template <int N>
void appendList(QVector<QVariantList>& rows, int policy, const NamedValue (&entries)[N])
{
    appendList(rows, policy, entries, N);
}

// Follows the table name directly in the statement text. The brackets are needed because INDEX is
// an SQL keyword. The placeholder order must match the rows made by appendList.
const QString itemInsert = "(policy,[index],value,item) values(?,?,?,?)";

} // namespace

bool initTableFntType()
{
    // Stored under policy 2. The index runs on without gaps while the values jump: index 7 holds 7
    // and index 8 holds 12.
    static const NamedValue set2[] = {
        {0, 0, "Invalid Switch"},  {1, 1, "Sequence Switch"},   {2, 2, "Universal Switch"},
        {3, 3, "Scene Switch"},    {4, 4, "Single Channel Lighting"}, {5, 5, "Broadcast Scene"},
        {6, 6, "Broadcast Channel"}, {7, 7, "Curtain Switch"},  {8, 12, "Infrared Control"},
        {9, 13, "SMS Control"},    {10, 14, "Panel Control"},   {11, 18, "Audio Player"},
        {12, 19, "Reverse Control"}, {13, 20, "Security Module"}, {14, 112, "UPB Channel"},
        {15, 113, "UPB Scene"},
    };
    // Stored under policy 3. Compared with set2, the values 0 and 3 swap their texts, and Security
    // Module is 17 instead of 20.
    static const NamedValue set3[] = {
        {0, 0, "Scene Switch"},    {1, 1, "Sequence Switch"},   {2, 2, "Universal Switch"},
        {3, 3, "Invalid Switch"},  {4, 4, "Single Channel Lighting"}, {5, 5, "Broadcast Scene"},
        {6, 6, "Broadcast Channel"}, {7, 7, "Curtain Switch"},  {8, 11, "Broadcast Curtain"},
        {9, 13, "SMS Control"},    {10, 14, "Panel Control"},   {11, 17, "Security Module"},
        {12, 18, "Audio Player"},  {13, 19, "Reverse Control"}, {14, 112, "UPB Channel"},
        {15, 113, "UPB Scene"},
    };

    QVector<QVariantList> rows;
    // Policy 1 comes from the shared list of free command types and is the only one that brings
    // its own flags; the other two store 0.
    for (const FreeCommandType& t : freeCommandTypes())
        rows.append({t.index, t.flag, t.value, QString::fromUtf8(t.item), 1});
    for (const NamedValue& t : set2)
        rows.append({t.index, 0, t.value, QString::fromUtf8(t.item), 2});
    for (const NamedValue& t : set3)
        rows.append({t.index, 0, t.value, QString::fromUtf8(t.item), 3});
    // Here the policy is the last column, unlike in itemInsert, so these rows cannot be built with
    // appendList.
    return writeSeedRows("tbl_fnt_type",
                         "insert into tbl_fnt_type([index],flag,value,item,policy) values(?,?,?,?,?)", rows);
}

bool initTableFntPrm1()
{
    static const NamedValue sms[] = {{0, 0, "Invalid"}, {1, 1, "Message"}, {2, 2, "Remote"}};
    static const NamedValue panel[] = {
        {0, 0, "Invalid"},
        {1, 1, "IR Receiver"},
        {2, 2, "Lock Key Of Panel"},
        {3, 3, "AC Power"},
        {4, 4, "AC Cooling Setpoint"},
        {5, 5, "AC FAN Speed"},
        {6, 6, "AC Mode"},
        {7, 7, "AC Heating Setpoint"},
        {8, 8, "AC Auto Setpoint"},
        {9, 9, "Rise Temperature"},
        {10, 10, "Reduce Temperature"},
        {11, 11, "LCD Backlight"},
        {12, 12, "Lock AC Page"},
        {13, 13, "LCD Backlight New"},
        {14, 14, "LCD Status Light"},
        {15, 15, "Lock Button"},
        {16, 16, "Lock Page"},
        {17, 17, "Control Button Status"},
        {18, 18, "Control Button"},
        {19, 19, "Dry Temperature"},
        {20, 20, "Floor Heating Power"},
        {21, 21, "Floor Heating Mode"},
        {22, 22, "Goto Page"},
        {23, 23, "AC FAN Temperature"},
        {24, 24, "Floor Heating Setpoint"},
    };
    // Continues after the generated rows 25 to 32. The values leave the index at the end, where
    // index 37 holds 45.
    static const NamedValue panelTail[] = {
        {33, 33, "Panel AC All"},
        {34, 34, "Panel Heat 1"},
        {35, 35, "Panel Heat 2"},
        {36, 36, "Panel Heat All"},
        {37, 45, "Panel AC x"},
        {38, 46, "Panel FH x"},
    };
    // Values start at 1 while the index starts at 0, so Volume Control is index 4 with value 5.
    static const NamedValue audio[] = {
        {0, 1, "Source Control"}, {1, 2, "Play Mode"},      {2, 3, "Play List/Radio Channel"},
        {3, 4, "Play Control"},   {4, 5, "Volume Control"}, {5, 6, "Play Specify Song"},
    };

    QVector<QVariantList> rows;
    appendList(rows, 1, sms);
    appendList(rows, 2, panel);
    // Fills the gap between the two panel arrays: 25 gives "Panel AC 1" and 32 gives "Panel AC 8".
    // Changing these bounds means changing the neighbouring arrays as well.
    for (int i = 25; i <= 32; ++i)
        rows.append({2, i, i, QString::asprintf("Panel AC %d", i - 24)});
    appendList(rows, 2, panelTail);
    appendList(rows, 3, audio);
    return writeSeedRows("tbl_fnt_prm1", "insert into tbl_fnt_prm1" + itemInsert, rows);
}

bool initTableComP2Item()
{
    // On is stored as 255, not 1, although its index is 1.
    static const NamedValue list1[] = {{0, 0, "Off"}, {1, 255, "On"}};
    static const NamedValue list2[] = {{0, 0, "Stop"}, {1, 1, "On"}, {2, 2, "Off"}};
    static const NamedValue list4[] = {{0, 0, "Auto"}, {1, 1, "High"}, {2, 2, "Medium"}, {3, 3, "Low"}};
    static const NamedValue list5[] = {{0, 0, "Cool"}, {1, 1, "Heat"}, {2, 2, "FAN"}, {3, 3, "Auto"},
                                       {4, 4, "Dry"}};
    static const NamedValue list6[] = {{0, 1, "Normal"}, {1, 2, "Day"}, {2, 3, "Night"}, {3, 4, "Away"},
                                       {4, 5, "Auto"}};
    static const NamedValue list7[] = {
        {0, 1, "Vacation"}, {1, 2, "Away"},       {2, 3, "Night"}, {3, 4, "Night With Guest"},
        {4, 5, "Day"},      {5, 6, "Off/Disarm"}, {6, 7, "Emergency"}, {7, 8, "Fire"},
        {8, 9, "Panic"},    {9, 10, "Slient Panic"},
    };
    // The values skip 5 and 6, so AUX2 is index 4 with value 7.
    static const NamedValue list8[] = {
        {0, 1, "SD CARD"}, {1, 2, "AUX1"}, {2, 3, "WIFI/FTP"}, {3, 4, "FM RADIO"},
        {4, 7, "AUX2"},    {5, 8, "USB"},  {6, 9, "OPT"},      {7, 10, "CO-AXIAL"},
    };
    static const NamedValue list9[] = {{0, 1, "No Repeat"}, {1, 2, "Repeat Song"}, {2, 3, "Continued"},
                                       {3, 4, "Repeat All"}};
    static const NamedValue list10[] = {
        {0, 1, "PREV Play List"},     {1, 2, "Next Play List"},     {2, 3, "Specify Play List No"},
        {3, 4, "PREV Radio Channel"}, {4, 5, "Next Radio Channel"}, {5, 6, "Specify Radio Channel"},
    };
    static const NamedValue list11[] = {{0, 1, "PREV Song"}, {1, 2, "Next Song"}, {2, 3, "Play"},
                                        {3, 4, "Stop"}};
    static const NamedValue list12[] = {{0, 1, "VOL"}, {1, 2, "TREBLE"}, {2, 3, "BASS"}};
    static const NamedValue list13[] = {{0, 3, "AC Power"}, {1, 4, "Set Temperature"}, {2, 5, "AC Speed"},
                                        {3, 6, "AC Mode"},  {4, 9, "Rise"},            {5, 10, "Reduce"}};
    // Set Temperature is 24 in this list but 4 in list13 and list15; the texts alone do not
    // identify a value.
    static const NamedValue list14[] = {{0, 20, "Floor Heater Power"}, {1, 24, "Set Temperature"}};
    static const NamedValue list15[] = {{0, 3, "Floor Heater Power"}, {1, 4, "Set Temperature"},
                                        {2, 9, "Rise"},               {3, 10, "Reduce"}};

    QVector<QVariantList> rows;
    appendList(rows, 1, list1);
    appendList(rows, 2, list2);
    // Policy 3 has no array: it is the 61 whole degrees from 0 to 60, with index and value equal.
    // The degree sign is given by its code point, so it does not depend on the encoding of the
    // source.
    for (int n = 0; n <= 60; ++n)
        rows.append({3, n, n, QString::number(n) + QChar(0x00B0) + QLatin1Char('C')});
    appendList(rows, 4, list4);
    appendList(rows, 5, list5);
    appendList(rows, 6, list6);
    appendList(rows, 7, list7);
    appendList(rows, 8, list8);
    appendList(rows, 9, list9);
    appendList(rows, 10, list10);
    appendList(rows, 11, list11);
    appendList(rows, 12, list12);
    appendList(rows, 13, list13);
    appendList(rows, 14, list14);
    appendList(rows, 15, list15);
    return writeSeedRows("tbl_comp2_item", "insert into tbl_comp2_item" + itemInsert, rows);
}

bool initTableComP3Item()
{
    static const NamedValue list1[] = {{0, 0, "Invalid"}, {1, 1, "Valid"}};
    static const NamedValue list2[] = {{0, 1, "Reduce VOL"}, {1, 2, "Raise VOL"}};
    // The values run against the index here: OFF comes first with 1, and ON second with 0.
    static const NamedValue list5[] = {{0, 1, "OFF"}, {1, 0, "ON"}};
    static const char* const zoneOps[] = {"Reduce VOL", "Raise VOL", "VOL Value", "Mute"};

    QVector<QVariantList> rows;
    appendList(rows, 1, list1);
    appendList(rows, 2, list2);
    for (int z = 1; z <= 4; ++z) {
        // The index counts on through the zones in fours while the values step by ten per zone.
        // Zone 2 with k = 3 gives index 4 + 3 - 1 = 6, value 10 + 3 = 13 and the text "Zone2 VOL
        // Value".
        for (int k = 1; k <= 4; ++k)
            rows.append({3, 4 * (z - 1) + k - 1, 10 * (z - 1) + k,
                         QString::asprintf("Zone%d %s", z, zoneOps[k - 1])});
    }
    // The value falls as the volume rises: index 0 is value 79 at 0%, index 79 is value 0 at 100%.
    for (int i = 0; i < 80; ++i) {
        // Dividing by 79, the last index, makes the ends exactly 0 and 100. Index 40 gives 50.63,
        // rounded to 51, where integer division would give 50.
        const int percent = static_cast<int>(std::lround(100.0 * i / 79.0));
        rows.append({4, i, 79 - i, QString::asprintf("VOL:%d%%", percent)});
    }
    appendList(rows, 5, list5);
    // Policy 6 is one list in three parts: Close at 0, the numbers 1 to 20 as themselves, then
    // Open at index 21 with the value 187.
    rows.append({6, 0, 0, QStringLiteral("Close")});
    for (int n = 1; n <= 20; ++n)
        rows.append({6, n, n, QString::number(n)});
    rows.append({6, 21, 187, QStringLiteral("Open")});
    return writeSeedRows("tbl_comp3_item", "insert into tbl_comp3_item" + itemInsert, rows);
}
