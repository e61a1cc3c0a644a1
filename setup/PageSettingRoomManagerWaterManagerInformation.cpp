/*
 * Edits one row of tbl_water_manager: a name, four bus addresses and the measuring range of the
 * tank. slotsPageEnter resets the form and loads the row that the enter signal names. While the
 * user types, textChanged enforces upper limits; when a field is left, editingFinished enforces
 * lower limits and the order of each min and max pair. Both repair a field through correct, which
 * also tells the user and can hold back a save already under way. pushButtonSave_clicked checks
 * the whole form again before store writes it, then returns to the room editor.
 */
#include "setup/PageSettingRoomManagerWaterManagerInformation.h"

#include <QApplication>
#include <QGridLayout>
#include <QSqlQuery>
#include <QTimer>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/DecimalText.h"
#include "setup/SetupPageForm.h"
#include "store/StoreGlobals.h"

namespace {

// Positions of the tank type selector (stored as water_tank_type).
enum TankType { Voltage = 0, Current = 1 };

// Column prefixes of the four parts, in the order of the page.
const char* const kPrefix[4] = {"water_meter", "water_temp", "water_tank", "water_pump"};

// Text that can't be read counts as 0, so a result of 0 doesn't show whether the field was empty.
// Callers that care about the difference test the text itself.
double numberOf(const QLineEdit* edit)
{
    double value = 0;
    return readDecimal(edit->text(), value) ? value : 0;
}

} // namespace

PageSettingRoomManagerWaterManagerInformation::PageSettingRoomManagerWaterManagerInformation(QString id, QString name,
                                                                                             QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerWaterManagerInformation"))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));
    lineEditName = new QtMaterialLineEdit(this);
    for (int i = 0; i < 4; ++i) {
        lineEditSubnet[i] = new QtMaterialLineEdit(this);
        lineEditDevice[i] = new QtMaterialLineEdit(this);
        lineEditChannel[i] = new QtMaterialLineEdit(this);
        for (QtMaterialLineEdit* edit : {lineEditSubnet[i], lineEditDevice[i], lineEditChannel[i]})
            makeBusNumberField(edit);
    }
    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    comboBoxType->addItems({tr("Voltage"), tr("Current")});
    lineEditUnit = new QtMaterialLineEdit(this);
    lineEditMinCapacity = new QtMaterialLineEdit(this);
    lineEditMinCapacity->setText("0");
    lineEditMaxCapacity = new QtMaterialLineEdit(this);
    lineEditMaxCapacity->setText("1000");
    lineEditMinValue = new QtMaterialLineEdit(this);
    lineEditMinValue->setText("0");
    lineEditMaxValue = new QtMaterialLineEdit(this);
    lineEditMaxValue->setText("10");

    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(pushButtonSave, 0, 2, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 0);
    grid->addWidget(lineEditName, 2, 0, 1, 3);

    const QString headings[4] = {tr("Water Meter"), tr("Water Temp"), tr("Water Tank"), tr("Water Pump")};
    // Each part takes three rows: heading, captions and fields. The tank starts at row 9, has its
    // address in row 11 and needs rows 12 to 15 for its type and range, so the pump starts at 16
    // instead of 12.
    const int firstRow[4] = {3, 6, 9, 16};
    for (int i = 0; i < 4; ++i) {
        const int row = firstRow[i];
        grid->addWidget(new QtMaterialLabel(headings[i], Material::FontH6, this), row, 0);
        grid->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), row + 1, 0);
        grid->addWidget(new QtMaterialLabel(tr("Device ID"), this), row + 1, 1);
        grid->addWidget(new QtMaterialLabel(tr("Channel NO"), this), row + 1, 2);
        grid->addWidget(lineEditSubnet[i], row + 2, 0);
        grid->addWidget(lineEditDevice[i], row + 2, 1);
        grid->addWidget(lineEditChannel[i], row + 2, 2);
    }
    grid->addWidget(new QtMaterialLabel(tr("Type"), this), 12, 0);
    grid->addWidget(new QtMaterialLabel(tr("Min Capacity"), this), 12, 1);
    grid->addWidget(new QtMaterialLabel(tr("Max Capacity"), this), 12, 2);
    grid->addWidget(comboBoxType, 13, 0);
    grid->addWidget(lineEditMinCapacity, 13, 1);
    grid->addWidget(lineEditMaxCapacity, 13, 2);
    grid->addWidget(new QtMaterialLabel(tr("Unit"), this), 14, 0);
    grid->addWidget(new QtMaterialLabel(tr("Min Value"), this), 14, 1);
    grid->addWidget(new QtMaterialLabel(tr("Max Value"), this), 14, 2);
    grid->addWidget(lineEditUnit, 15, 0);
    grid->addWidget(lineEditMinValue, 15, 1);
    grid->addWidget(lineEditMaxValue, 15, 2);
    // The pump's fields end in row 18, so this empty row takes up the spare height.
    grid->setRowStretch(19, 1);
    setLayout(grid);

    // Numbers only: no sign, no letters.
    for (QtMaterialLineEdit* edit : {lineEditMinCapacity, lineEditMaxCapacity, lineEditMinValue, lineEditMaxValue})
        makeDecimalField(edit, 6);

    for (int i = 0; i < 4; ++i) {
        for (QtMaterialLineEdit* edit : {lineEditSubnet[i], lineEditDevice[i], lineEditChannel[i]})
            connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerWaterManagerInformation::textChanged);
    }
    // Only the value limits have a top that depends on the tank type. Capacities are not capped
    // while typing and are checked when the field is left.
    for (QtMaterialLineEdit* edit : {lineEditMinValue, lineEditMaxValue})
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerWaterManagerInformation::textChanged);
    for (QtMaterialLineEdit* edit : {lineEditMinCapacity, lineEditMaxCapacity, lineEditMinValue, lineEditMaxValue})
        connect(edit, &QLineEdit::editingFinished, this,
                &PageSettingRoomManagerWaterManagerInformation::editingFinished);
    connect(comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerWaterManagerInformation::comboBoxChange);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerWaterManagerInformation::pushButtonSave_clicked);
    // The hold lasts for the press that made the correction: released off the button, that
    // press clicks nothing, and the next press saves.
    connect(pushButtonSave, &QtMaterialFlatButton::released, this,
            [this] { QTimer::singleShot(0, this, [this] { m_holdSave = false; }); });
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerWaterManagerInformation::slotsPageEnter);
}

PageSettingRoomManagerWaterManagerInformation::~PageSettingRoomManagerWaterManagerInformation()
{
    delete ui;
}

// Lets textChanged, which serves address and value fields alike, choose between the bus number cap
// and the value range.
bool PageSettingRoomManagerWaterManagerInformation::isAddressEdit(const QObject* object) const
{
    for (int i = 0; i < 4; ++i) {
        if (object == lineEditSubnet[i] || object == lineEditDevice[i] || object == lineEditChannel[i])
            return true;
    }
    return false;
}

void PageSettingRoomManagerWaterManagerInformation::slotsPageEnter(QString prm1, QString prm2)
{
    // The enter signal is shared between pages, so only the visible one may take over the ids and
    // reload itself.
    if (!isVisible())
        return;
    m_rowExists = false;
    // A hold left from an earlier visit would swallow the first click on Save.
    m_holdSave = false;
    m_waterManagerId = prm1.toInt(nullptr, 10);
    m_roomId = prm2.toInt(nullptr, 10);

    lineEditName->clear();
    for (int i = 0; i < 4; ++i) {
        lineEditSubnet[i]->clear();
        lineEditDevice[i]->clear();
        lineEditChannel[i]->clear();
    }
    // If this changes the type, comboBoxChange fills in the voltage limits at once. If the type
    // was Voltage already, no signal comes, so the limits are also set below.
    comboBoxType->setCurrentIndex(Voltage);
    lineEditUnit->setText("L");
    lineEditMinCapacity->setText("0");
    lineEditMaxCapacity->setText("1000");
    lineEditMinValue->setText("0");
    lineEditMaxValue->setText("10");

    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_water_manager where room_id=? and water_manager_id=?",
                                             {m_roomId, m_waterManagerId});
    // Without a row the defaults stay and Save will insert a new one under these ids.
    if (!query.next())
        return;
    lineEditName->setText(query.value("water_manager_remark").toString());
    for (int i = 0; i < 4; ++i) {
        // The column names are built from the part's prefix; the meter's subnet, for example, is
        // read from water_meter_subnet_id. The order of kPrefix must therefore match the part
        // indexes used for the edit arrays.
        const QString prefix = QLatin1String(kPrefix[i]);
        const int subnet = query.value(prefix + "_subnet_id").toInt();
        const int device = query.value(prefix + "_device_id").toInt();
        const int channel = query.value(prefix + "_channel").toInt();
        // A part with a missing number is a part that is not there.
        if (subnet <= 0 || device <= 0 || channel <= 0)
            continue;
        lineEditSubnet[i]->setText(QString::asprintf("%d", subnet));
        lineEditDevice[i]->setText(QString::asprintf("%d", device));
        lineEditChannel[i]->setText(QString::asprintf("%d", channel));
        // Only the tank has settings beyond its address. If its address was incomplete, the loop
        // has already moved on and these settings keep their defaults.
        if (i != Tank)
            continue;
        // The type must be set before the limits. Changing it writes the preset limits, which
        // would overwrite loaded ones, and textChanged caps by the current type: a stored maximum
        // of 20 for a current tank would be cut to 10 while Voltage was still selected.
        comboBoxType->setCurrentIndex(query.value("water_tank_type").toInt() != 0 ? Current : Voltage);
        lineEditUnit->setText(query.value("water_tank_unit").toString());
        lineEditMinCapacity->setText(decimalText(query.value("water_tank_min_capacity").toDouble(), 6));
        lineEditMaxCapacity->setText(decimalText(query.value("water_tank_max_capacity").toDouble(), 6));
        lineEditMinValue->setText(decimalText(query.value("water_tank_min_value").toDouble(), 6));
        lineEditMaxValue->setText(decimalText(query.value("water_tank_max_value").toDouble(), 6));
    }
    query.finish();
    // Set last, so Save updates only a row that has been read completely.
    m_rowExists = true;
}

void PageSettingRoomManagerWaterManagerInformation::comboBoxChange(int index)
{
    // Only a signal from the type combo may replace the limits.
    if (index < 0 || sender() != comboBoxType)
        return;
    // Both limits are replaced on each change of type, including values the user typed. The combo
    // already reports the new type here, so the 20 passes the cap in textChanged.
    if (index == Current) {
        lineEditMinValue->setText("4");
        lineEditMaxValue->setText("20");
    } else {
        lineEditMinValue->setText("0");
        lineEditMaxValue->setText("10");
    }
}

// Runs on each change of text, whether typed or set by code, so loaded values are capped as well.
void PageSettingRoomManagerWaterManagerInformation::textChanged(QString text)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    if (isAddressEdit(edit)) {
        capBusNumber(edit, text);
        return;
    }
    if (edit != lineEditMinValue && edit != lineEditMaxValue)
        return;
    // Only the top is enforced while typing. A lower limit would get in the way here: on a current
    // tank, "2" is below 4 but may be the start of "20".
    const double top = comboBoxType->currentIndex() == Current ? 20 : 10;
    // With Voltage, typing "12" passes at "1" and becomes "10" at the second digit. The
    // replacement raises this slot again, but 10 isn't above the top, so it ends there.
    if (text.toDouble() > top)
        correct(edit, QString::number(top));
}

void PageSettingRoomManagerWaterManagerInformation::editingFinished()
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (edit == lineEditMinValue || edit == lineEditMaxValue) {
        const bool current = comboBoxType->currentIndex() == Current;
        const QString bottom = current ? "4" : "0";
        // With Current, an empty field reads as 0 and fails the test against 4. With Voltage that
        // 0 would pass, so emptiness is tested separately.
        if (current ? numberOf(edit) < 4 : (edit->text().isEmpty() || numberOf(edit) < 0))
            correct(edit, bottom);
        // The minimum gives way, whichever of the two fields was edited: 8 and 5 on a voltage tank
        // become 0 and 5. If the maximum itself stands at the bottom, such as 4 and 4 on a current
        // tank, nothing changes here and the range check in Save has to refuse the pair.
        if (numberOf(lineEditMinValue) >= numberOf(lineEditMaxValue))
            correct(lineEditMinValue, bottom, lineEditMaxValue);
    } else if (edit == lineEditMinCapacity || edit == lineEditMaxCapacity) {
        // An empty capacity also becomes 0. For the maximum this leaves no valid range, since the
        // minimum can't go lower.
        if (edit->text().isEmpty() || numberOf(edit) < 0)
            correct(edit, "0");
        // The same rule as for the values: a minimum of 500 with a maximum of 300 falls back to 0.
        if (numberOf(lineEditMinCapacity) >= numberOf(lineEditMaxCapacity))
            correct(lineEditMinCapacity, "0", lineEditMaxCapacity);
    }
}

QString PageSettingRoomManagerWaterManagerInformation::fieldName(const QLineEdit* edit) const
{
    if (edit == lineEditMinCapacity)
        return tr("Min Capacity");
    if (edit == lineEditMaxCapacity)
        return tr("Max Capacity");
    if (edit == lineEditMinValue)
        return tr("Min Value");
    // Whatever isn't one of the three fields above is named as the maximum value, so only the four
    // limit fields may be passed in.
    return tr("Max Value");
}

// Puts value into the field and says why. With below given, the notice names the field that edit
// must stay under; without it, the notice speaks of the field's own range. The save is held only
// for a mouse press on the button; moving to it with the Tab key sets no hold.
void PageSettingRoomManagerWaterManagerInformation::correct(QLineEdit* edit, const QString& value,
                                                            const QLineEdit* below)
{
    // A field that already holds the value causes neither a notice nor a held save.
    if (edit->text() == value)
        return;
    // This raises textChanged before the next line runs, so value must itself lie within the cap.
    // It doesn't raise editingFinished, so the checks there don't run again.
    edit->setText(value);
    // A press on Save took the focus: that press shows the correction and saves nothing.
    if (QApplication::focusWidget() == pushButtonSave && (QApplication::mouseButtons() & Qt::LeftButton))
        m_holdSave = true;
    const QString notice = below
        ? tr("%1 must be less than %2: it was set to %3!").arg(fieldName(edit), fieldName(below), value)
        : tr("%1 must lie in its range: it was set to %2!").arg(fieldName(edit), value);
    emit gl_socket.signalsInformation(notice);
}

// A part is either left out entirely or given entirely. Subnet 1 with an empty device and channel
// is incomplete, while three empty fields are accepted.
bool PageSettingRoomManagerWaterManagerInformation::partComplete(int part) const
{
    const QLineEdit* edits[3] = {lineEditSubnet[part], lineEditDevice[part], lineEditChannel[part]};
    // Looks at the text, not the number, so a typed "0" counts as given and is then refused below.
    bool given = false;
    for (const QLineEdit* edit : edits)
        given = given || !edit->text().isEmpty();
    if (!given)
        return true;
    for (const QLineEdit* edit : edits) {
        if (busNumber(edit) == 0)
            return false;
    }
    return true;
}

void PageSettingRoomManagerWaterManagerInformation::pushButtonSave_clicked()
{
    // The button emits released before clicked, but the handler for released clears the flag only
    // through a zero timer. The flag is therefore still set when the click of the correcting press
    // arrives, and that click ends here.
    if (m_holdSave) {
        m_holdSave = false;
        return;
    }
    const QString incomplete = tr("Please input the complete content!");
    if (lineEditName->text().isEmpty()) {
        emit gl_socket.signalsInformation(incomplete);
        return;
    }
    // partComplete accepts an empty part, so four empty parts would pass each check. This makes
    // sure that at least one address number is there.
    bool anyAddress = false;
    for (int i = 0; i < 4; ++i) {
        anyAddress = anyAddress || busNumber(lineEditSubnet[i]) != 0 || busNumber(lineEditDevice[i]) != 0
            || busNumber(lineEditChannel[i]) != 0;
    }
    if (!anyAddress || !partComplete(Meter) || !partComplete(Temp)) {
        emit gl_socket.signalsInformation(incomplete);
        return;
    }
    // The unit and the range are required only with a tank address; without one, an empty unit
    // doesn't block the save.
    const bool tankGiven = !lineEditSubnet[Tank]->text().isEmpty() || !lineEditDevice[Tank]->text().isEmpty()
        || !lineEditChannel[Tank]->text().isEmpty();
    if (tankGiven) {
        if (!partComplete(Tank) || lineEditUnit->text().isEmpty() || lineEditMaxCapacity->text().isEmpty()
            || lineEditMinValue->text().isEmpty() || lineEditMaxValue->text().isEmpty()) {
            emit gl_socket.signalsInformation(incomplete);
            return;
        }
        // Equal limits are refused too: 10 and 10 give a difference of 0, which leaves no range to
        // measure in.
        if (numberOf(lineEditMaxCapacity) - numberOf(lineEditMinCapacity) <= 0
            || numberOf(lineEditMaxValue) - numberOf(lineEditMinValue) <= 0) {
            emit gl_socket.signalsInformation(tr("Please input a valid range value!"));
            return;
        }
    }
    if (!partComplete(Pump)) {
        emit gl_socket.signalsInformation(incomplete);
        return;
    }
    // A number field holds a number or is refused; it is never stored as 0 in its place.
    for (const QLineEdit* edit : {lineEditMinCapacity, lineEditMaxCapacity, lineEditMinValue, lineEditMaxValue}) {
        // Checked without regard to the tank address, because store writes all four limits in
        // either case, and numberOf would turn unreadable text into 0.
        double value = 0;
        if (!readDecimal(edit->text(), value)) {
            emit gl_socket.signalsInformation(tr("Please input a valid range value!"));
            return;
        }
    }
    if (!store()) {
        emit gl_socket.signalsInformation(tr("Failed to save the water manager!"));
        return;
    }
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", m_roomId), "0");
}

// Collects the 19 values that both statements share, in column order, then adds the two ids where
// each statement expects them. Binding is by position, so a new column has to be placed alike in
// the list and in both statements.
bool PageSettingRoomManagerWaterManagerInformation::store()
{
    QVariantList values{lineEditName->text()};
    // Covers meter, temperature and tank. The pump can't join the loop, because its columns come
    // after the tank's type, unit and limits.
    for (int i = 0; i < 3; ++i)
        values << busNumber(lineEditSubnet[i]) << busNumber(lineEditDevice[i]) << busNumber(lineEditChannel[i]);
    values << comboBoxType->currentIndex() << lineEditUnit->text() << numberOf(lineEditMinCapacity)
           << numberOf(lineEditMaxCapacity) << numberOf(lineEditMinValue) << numberOf(lineEditMaxValue)
           << busNumber(lineEditSubnet[Pump]) << busNumber(lineEditDevice[Pump]) << busNumber(lineEditChannel[Pump]);

    if (m_rowExists) {
        // The where clause comes last in the update, so the room id and then the water manager id
        // go to the end: 21 values in all.
        values << m_roomId << m_waterManagerId;
        return gl_sqlite3db.execDML(
            "update tbl_water_manager set water_manager_remark=?,water_meter_subnet_id=?,water_meter_device_id=?,"
            "water_meter_channel=?,water_temp_subnet_id=?,water_temp_device_id=?,water_temp_channel=?,"
            "water_tank_subnet_id=?,water_tank_device_id=?,water_tank_channel=?,water_tank_type=?,water_tank_unit=?,"
            "water_tank_min_capacity=?,water_tank_max_capacity=?,water_tank_min_value=?,water_tank_max_value=?,"
            "water_pump_subnet_id=?,water_pump_device_id=?,water_pump_channel=? where room_id=? and water_manager_id=?",
            values);
    }
    // The insert names the water manager id first and the room id last, so one goes in front and
    // the other to the end, again making 21 values.
    values.prepend(m_waterManagerId);
    values << m_roomId;
    return gl_sqlite3db.execDML(
        "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
        "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,water_temp_channel,"
        "water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,water_tank_unit,"
        "water_tank_min_capacity,water_tank_max_capacity,water_tank_min_value,water_tank_max_value,"
        "water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        values);
}
