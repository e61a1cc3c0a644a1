/*
 * Edits one tbl_bms row through a form whose fields depend on the channel type. A page entry sets
 * the ids, puts defaults in the form and then loads the stored row if there is one. A change of
 * type runs comboBoxChange(), which shows the fields of that type and writes its default unit and
 * ranges. Upper limits are applied while typing and lower limits when an edit is left; Save checks
 * the whole form again, then replaces the row and asks gl_socket for the room's page.
 */
#include "setup/PageSettingRoomManagerBMSInformation.h"

#include <QGridLayout>
#include <QLocale>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/DecimalText.h"
#include "setup/IconSelectDlg.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

namespace {

// A range edit's text as a double; 0 when not a number.
double rangeOf(const QLineEdit* edit)
{
    // The C locale reads a point as the decimal sign whatever the system language is.
    bool ok = false;
    const double value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    return ok ? value : 0;
}

// The value as six decimals hold it, as the stored reals always were.
double sixDecimals(double value)
{
    // Goes through text to round: 0.1234567 becomes "0.123457" and is returned as 0.123457.
    return QString::number(value, 'f', 6).toDouble();
}

const char* const kDefaultPicture = "bms_01";

} // namespace

PageSettingRoomManagerBMSInformation::PageSettingRoomManagerBMSInformation(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerBMSInformation"))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));

    lineEditName = new QtMaterialLineEdit(this);
    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    comboBoxType->addItems(typeNames());
    auto* nameGrid = SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Name"), this), lineEditName},
                                                     {new QtMaterialLabel(tr("Type"), this), comboBoxType}});

    itemIcon = new ManagerItem(12, 0, QString(), QString::fromLatin1(kDefaultPicture), false, QColor(31, 41, 51), 192,
                               192, nullptr);
    auto* pictureGrid = SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Icon"), this), itemIcon}});
    auto* headerGrid = SetupPageForm::sideBySide(nameGrid, pictureGrid);

    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    lineEditChannel = new QtMaterialLineEdit(this);
    labelUnit = new QtMaterialLabel(tr("Unit"), this);
    lineEditUnit = new QtMaterialLineEdit(this);
    labelMeasureLow = new QtMaterialLabel(tr("Measure Low"), this);
    lineEditMeasureLow = new QtMaterialLineEdit("0", this);
    labelMeasureHigh = new QtMaterialLabel(tr("Measure High"), this);
    lineEditMeasureHigh = new QtMaterialLineEdit("10", this);
    labelMinValue = new QtMaterialLabel(tr("Min Value"), this);
    lineEditMinValue = new QtMaterialLineEdit("0", this);
    labelMaxValue = new QtMaterialLabel(tr("Max Value"), this);
    lineEditMaxValue = new QtMaterialLineEdit("10", this);
    labelOpen = new QtMaterialLabel(tr("Open"), this);
    lineEditOpen = new QtMaterialLineEdit(this);
    labelClose = new QtMaterialLabel(tr("Close"), this);
    lineEditClose = new QtMaterialLineEdit(this);
    // The list starts at type 0, which has no open and close texts. comboBoxChange() isn't
    // connected yet, so they are hidden here.
    for (QWidget* widget : {static_cast<QWidget*>(labelOpen), static_cast<QWidget*>(lineEditOpen),
                            static_cast<QWidget*>(labelClose), static_cast<QWidget*>(lineEditClose)})
        widget->hide();

    auto* fieldGrid = SetupPageForm::newGrid();
    fieldGrid->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 0, 0);
    fieldGrid->addWidget(new QtMaterialLabel(tr("Device ID"), this), 0, 1);
    fieldGrid->addWidget(new QtMaterialLabel(tr("Channel NO"), this), 0, 2);
    fieldGrid->addWidget(lineEditSubnetId, 1, 0);
    fieldGrid->addWidget(lineEditDeviceId, 1, 1);
    fieldGrid->addWidget(lineEditChannel, 1, 2);
    fieldGrid->addWidget(labelUnit, 2, 0);
    // Close shares its cells with Unit, and Open with Measure Low. This works because
    // comboBoxChange() never shows both of a pair for the same type.
    fieldGrid->addWidget(labelClose, 2, 0);
    fieldGrid->addWidget(labelMeasureLow, 2, 1);
    fieldGrid->addWidget(labelOpen, 2, 1);
    fieldGrid->addWidget(labelMeasureHigh, 2, 2);
    fieldGrid->addWidget(lineEditUnit, 3, 0);
    fieldGrid->addWidget(lineEditClose, 3, 0);
    fieldGrid->addWidget(lineEditMeasureLow, 3, 1);
    fieldGrid->addWidget(lineEditOpen, 3, 1);
    fieldGrid->addWidget(lineEditMeasureHigh, 3, 2);
    fieldGrid->addWidget(labelMinValue, 4, 0);
    fieldGrid->addWidget(labelMaxValue, 4, 1);
    fieldGrid->addWidget(lineEditMinValue, 5, 0);
    fieldGrid->addWidget(lineEditMaxValue, 5, 1);
    fieldGrid->setRowStretch(6, 1);

    auto* grid = SetupPageForm::newGrid();
    grid->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    grid->addLayout(headerGrid, 1, 0);
    grid->addLayout(fieldGrid, 2, 0);
    grid->setRowStretch(3, 1);
    setLayout(grid);

    // Connected after the list is filled, so that filling it doesn't run the slot.
    connect(comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerBMSInformation::comboBoxChange);
    connect(itemIcon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerBMSInformation::slotsIconEdit);
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditChannel})
        makeBusNumberField(edit);
    // The range edits Min Value and Max Value share this slot with the bus numbers and are told
    // apart in it. The measure edits have no upper limit and are left out.
    for (QtMaterialLineEdit* edit :
         {lineEditSubnetId, lineEditDeviceId, lineEditChannel, lineEditMinValue, lineEditMaxValue})
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerBMSInformation::textChanged);
    // Lower limits wait until the edit is left or Return is pressed. Applied on each key, a limit
    // of 4 would replace the "1" on the way to "12".
    for (QtMaterialLineEdit* edit : {lineEditMeasureLow, lineEditMeasureHigh, lineEditMinValue, lineEditMaxValue})
        connect(edit, &QLineEdit::editingFinished, this, &PageSettingRoomManagerBMSInformation::editingFinished);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerBMSInformation::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingRoomManagerBMSInformation::slotsPageEnter);
}

PageSettingRoomManagerBMSInformation::~PageSettingRoomManagerBMSInformation()
{
    delete ui;
}

QStringList PageSettingRoomManagerBMSInformation::typeNames()
{
    // The order matters: comboBoxChange(), the limits, the loading and Save all test these
    // positions as numbers, so a new type belongs at the end.
    return {tr("0-10V Input"),    tr("4-20mA Input"),   tr("Temperature Sensor"),
            tr("Digital Input"),  tr("Digital Output"), tr("Analog Output")};
}

void PageSettingRoomManagerBMSInformation::slotsPageEnter(QString bmsId, QString roomId)
{
    // The signal reaches this page even while another is shown, and must not replace its ids then.
    if (!isVisible())
        return;
    m_bmsId = bmsId.toInt(nullptr, 10);
    m_roomId = roomId.toInt(nullptr, 10);

    lineEditName->clear();
    itemIcon->setIconName(QString::fromLatin1(kDefaultPicture));
    // The list signals only a real change. If it already stands at 0, comboBoxChange() doesn't
    // run, so the unit and ranges are also set by hand below.
    comboBoxType->setCurrentIndex(0);
    lineEditSubnetId->clear();
    lineEditDeviceId->clear();
    lineEditChannel->clear();
    lineEditUnit->setText("V");
    lineEditMeasureLow->setText("0");
    lineEditMeasureHigh->setText("10");
    lineEditMinValue->setText("0");
    lineEditMaxValue->setText("10");
    lineEditOpen->clear();
    lineEditClose->clear();

    QSqlQuery query =
        gl_sqlite3db.execQuery("select * from tbl_bms where bms_id=? and room_id=?", {m_bmsId, m_roomId});
    // Without a stored row the defaults stay, and the form is ready for a new channel.
    if (!query.next())
        return;
    const int type = query.value("bms_type").toInt();
    lineEditName->setText(query.value("bms_remark").toString());
    itemIcon->setIconName(query.value("icon_name").toString());
    // The type must be set before the unit and ranges, because a change writes that type's
    // defaults over them. The limits in textChanged() also follow the selected type: a stored
    // maximum of 20 for type 1 would be cut to 10 while the list still stood at 0. A stored type
    // outside 0 to 5 is shown as 0.
    comboBoxType->setCurrentIndex(type >= 0 && type <= 5 ? type : 0);

    lineEditSubnetId->setText(QString::asprintf("%d", query.value("subnet_id").toInt()));
    lineEditDeviceId->setText(QString::asprintf("%d", query.value("device_id").toInt()));
    lineEditChannel->setText(QString::asprintf("%d", query.value("channel").toInt()));
    // Uses the stored type, not the selected one, so for an unknown type the default unit and
    // ranges stay in the form.
    switch (type) {
    case 0:
    case 1:
        lineEditUnit->setText(query.value("unit").toString());
        lineEditMeasureLow->setText(decimalText(query.value("measure_low").toDouble(), 6));
        lineEditMeasureHigh->setText(decimalText(query.value("measure_high").toDouble(), 6));
        lineEditMinValue->setText(decimalText(query.value("min_value").toDouble(), 6));
        lineEditMaxValue->setText(decimalText(query.value("max_value").toDouble(), 6));
        break;
    case 3:
        lineEditOpen->setText(query.value("open").toString());
        lineEditClose->setText(query.value("close").toString());
        break;
    case 5:
        lineEditUnit->setText(query.value("unit").toString());
        break;
    default:
        break;
    }
    // Ends the read here, so the statement no longer holds resources in the database.
    query.finish();
}

void PageSettingRoomManagerBMSInformation::comboBoxChange(int index)
{
    // Qt gives -1 when nothing is selected; the fields then stay as they are.
    if (index < 0)
        return;
    const bool analogInput = index == 0 || index == 1;
    const bool milliamperes = index == 1;
    const bool digitalInput = index == 3;
    const bool analogOutput = index == 5;

    labelUnit->setVisible(analogInput || analogOutput);
    lineEditUnit->setVisible(analogInput || analogOutput);
    for (QWidget* widget : {static_cast<QWidget*>(labelMeasureLow), static_cast<QWidget*>(lineEditMeasureLow),
                            static_cast<QWidget*>(labelMeasureHigh), static_cast<QWidget*>(lineEditMeasureHigh),
                            static_cast<QWidget*>(labelMinValue), static_cast<QWidget*>(lineEditMinValue),
                            static_cast<QWidget*>(labelMaxValue), static_cast<QWidget*>(lineEditMaxValue)})
        widget->setVisible(analogInput);
    for (QWidget* widget : {static_cast<QWidget*>(labelOpen), static_cast<QWidget*>(lineEditOpen),
                            static_cast<QWidget*>(labelClose), static_cast<QWidget*>(lineEditClose)})
        widget->setVisible(digitalInput);

    // Each change to an analog input type replaces the unit and ranges, including typed ones. The
    // list already reports the new type here, so the "20" for milliamperes passes the limit in
    // textChanged().
    if (analogInput) {
        lineEditUnit->setText(milliamperes ? "mA" : "V");
        lineEditMeasureLow->setText("0");
        lineEditMeasureHigh->setText("10");
        lineEditMinValue->setText(milliamperes ? "4" : "0");
        lineEditMaxValue->setText(milliamperes ? "20" : "10");
    } else if (analogOutput) {
        // An analog output has no default unit; one has to be typed, as Save refuses an empty one.
        lineEditUnit->clear();
    }
}

void PageSettingRoomManagerBMSInformation::textChanged(QString text)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    // These two hold real values with a limit set by the type, so they must not reach
    // capBusNumber().
    if (edit == lineEditMinValue || edit == lineEditMaxValue) {
        const int type = comboBoxType->currentIndex();
        const double value = QLocale::c().toDouble(text.trimmed());
        // Only the upper limit is applied here: "25" becomes "20" for type 1 and "10" for type 0.
        // setText() calls this slot again, but the new value isn't above the limit, so it stops
        // there. Text that isn't a number reads as 0 and is left alone.
        if (type == 1 && value > 20)
            edit->setText("20");
        else if ((type == 0 || type < 0) && value > 10)
            edit->setText("10");
        return;
    }
    capBusNumber(edit, text);
}

void PageSettingRoomManagerBMSInformation::editingFinished()
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    const int type = comboBoxType->currentIndex();
    if (edit == lineEditMinValue || edit == lineEditMaxValue) {
        // The 4-20mA range starts at 4. Empty or unreadable text counts as 0 and so also becomes
        // "4".
        if (type == 1) {
            if (rangeOf(edit) < 4)
                edit->setText("4");
            // The lower end gives way when the ends cross: a minimum of 12 with a maximum of 8
            // becomes 4. If the maximum is 4 too, the ends stay equal and Save refuses them.
            if (rangeOf(lineEditMinValue) >= rangeOf(lineEditMaxValue))
                lineEditMinValue->setText("4");
        } else if (type == 0 || type < 0) {
            if (edit->text().isEmpty() || rangeOf(edit) < 0)
                edit->setText("0");
            if (rangeOf(lineEditMinValue) >= rangeOf(lineEditMaxValue))
                lineEditMinValue->setText("0");
        }
        return;
    }
    if (edit == lineEditMeasureLow || edit == lineEditMeasureHigh) {
        if (edit->text().isEmpty() || rangeOf(edit) < 0)
            edit->setText("0");
        // Here too the low end gives way: 10 to 5 becomes 0 to 5.
        if (rangeOf(lineEditMeasureLow) >= rangeOf(lineEditMeasureHigh))
            lineEditMeasureLow->setText("0");
    }
}

void PageSettingRoomManagerBMSInformation::slotsIconEdit(QString iconName)
{
    QString chosen;
    // Only the tile changes here; the row gets the new picture name on Save. A cancelled or
    // unchanged choice leaves the tile alone.
    if (IconSelectDlg::pick(6, chosen) && chosen != iconName)
        itemIcon->setIconName(chosen);
}

void PageSettingRoomManagerBMSInformation::pushButtonSave_clicked()
{
    // These are needed for each type; a bus number of 0 counts as missing.
    if (lineEditName->text().isEmpty() || busNumber(lineEditSubnetId) == 0 || busNumber(lineEditDeviceId) == 0
        || busNumber(lineEditChannel) == 0) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    int type = comboBoxType->currentIndex();
    // Checks just the fields the type shows, since a hidden empty field could not be filled in by
    // the user.
    switch (type) {
    case 3:
        if (lineEditOpen->text().isEmpty() || lineEditClose->text().isEmpty()) {
            emit gl_socket.signalsInformation(tr("Please input the complete content!"));
            return;
        }
        break;
    case 5:
        if (lineEditUnit->text().isEmpty()) {
            emit gl_socket.signalsInformation(tr("Please input the complete content!"));
            return;
        }
        break;
    case 2:
    case 4:
        break;
    // Takes both analog inputs, and also a list with nothing selected.
    default:
        if (lineEditUnit->text().isEmpty() || lineEditMeasureLow->text().isEmpty()
            || lineEditMeasureHigh->text().isEmpty() || lineEditMinValue->text().isEmpty()
            || lineEditMaxValue->text().isEmpty()) {
            emit gl_socket.signalsInformation(tr("Please input the complete content!"));
            return;
        }
        // Both ranges need a high end strictly above the low one. The corrections made on leaving
        // an edit can still leave equal ends, so this has to be tested again.
        if (rangeOf(lineEditMeasureHigh) - rangeOf(lineEditMeasureLow) <= 0
            || rangeOf(lineEditMaxValue) - rangeOf(lineEditMinValue) <= 0) {
            emit gl_socket.signalsInformation(tr("Please input a valid range value!"));
            return;
        }
        // Turns "nothing selected" (-1) into type 0, so that a valid type is stored.
        type = type == 1 ? 1 : 0;
        break;
    }
    // The page stays open on failure, with the input kept for another try.
    if (!save(type)) {
        emit gl_socket.signalsInformation(tr("Failed to save the channel!"));
        return;
    }
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", m_roomId), "0");
}

bool PageSettingRoomManagerBMSInformation::save(int type)
{
    // These flags decide which fields count for the type. Texts left over in hidden fields are
    // stored as empty or 0, so a digital output row carries no unit or range from a type chosen
    // before.
    const bool analogInput = type == 0 || type == 1;
    const bool withUnit = analogInput || type == 5;
    const bool digitalInput = type == 3;
    // The order must match the column list of the insert below, value for value, with the room
    // last.
    const QVariantList row = {
        m_bmsId,
        type,
        lineEditName->text(),
        itemIcon->getIconName(),
        busNumber(lineEditSubnetId),
        busNumber(lineEditDeviceId),
        busNumber(lineEditChannel),
        withUnit ? lineEditUnit->text() : QString(""),
        analogInput ? sixDecimals(rangeOf(lineEditMeasureLow)) : 0.0,
        analogInput ? sixDecimals(rangeOf(lineEditMeasureHigh)) : 0.0,
        analogInput ? sixDecimals(rangeOf(lineEditMinValue)) : 0.0,
        analogInput ? sixDecimals(rangeOf(lineEditMaxValue)) : 0.0,
        digitalInput ? lineEditOpen->text() : QString(""),
        digitalInput ? lineEditClose->text() : QString(""),
        m_roomId,
    };

    // The old row goes only together with the new one.
    StoreTransaction transaction;
    // Without a transaction nothing is touched, since a delete on its own could lose the channel.
    if (!transaction.isActive())
        return false;
    // For a new channel this matches no row, so adding and editing take the same path. Both keys
    // are needed to leave the room's other channels alone.
    if (!gl_sqlite3db.execDML("delete from tbl_bms where room_id=? and bms_id=?", {m_roomId, m_bmsId}))
        return false;
    if (!gl_sqlite3db.execDML("insert into tbl_bms(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,"
                              "unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                              "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                              row))
        return false;
    // The save counts as done only if the commit succeeds; each earlier return leaves it uncalled.
    return transaction.commit();
}
