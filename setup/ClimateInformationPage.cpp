/*
 * Shows and stores one tbl_air_conditioner row, with the control part left to virtual hooks. A
 * page-enter signal supplies the row's number and room, clears the form and fills it from the
 * database, remembering the stored type and address. Save checks the fields, then save() compares
 * them with the remembered values to choose between a light update, an update that resets the
 * device state, and an insert. After a successful save the page asks for a change to the room's
 * edit page.
 */
#include "setup/ClimateInformationPage.h"

#include <QGridLayout>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/SetupPageForm.h"
#include "store/StoreGlobals.h"

ClimateInformationPage::ClimateInformationPage(QString id, QString name, QWidget* parent, const char* className,
                                               const QString& nameLabel, const QString& numberLabel,
                                               bool controlRow, const QString& failureNotice)
    : MyDialog(id, name, parent), m_failureNotice(failureNotice), ui(new SetupPageForm(className))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));

    lineEditName = new QtMaterialLineEdit(this);
    auto* nameGrid = SetupPageForm::captionedColumn({{new QtMaterialLabel(nameLabel, this), lineEditName}});

    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    lineEditNumber = new QtMaterialLineEdit(this);
    m_addressGrid = SetupPageForm::newGrid();
    m_addressGrid->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 0, 0);
    m_addressGrid->addWidget(new QtMaterialLabel(tr("Device ID"), this), 0, 1);
    m_addressGrid->addWidget(new QtMaterialLabel(numberLabel, this), 0, 2);
    m_addressGrid->addWidget(lineEditSubnetId, 1, 0);
    m_addressGrid->addWidget(lineEditDeviceId, 1, 1);
    m_addressGrid->addWidget(lineEditNumber, 1, 2);
    m_addressGrid->setRowStretch(2, 1);
    // The validator keeps out anything but digits, and the slot caps the number while it is being
    // typed, so all three fields stay within 0 to 255.
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditNumber}) {
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &ClimateInformationPage::textChanged);
    }

    checkBoxHideRoomTemperature = new QtMaterialCheckBox(tr("Hide Room Temperature"), this);

    // Rows: Save, name, [control], address, check box, stretch.
    m_pageGrid = SetupPageForm::newGrid();
    // Row numbers are counted up so that both layouts share this code. With a control row, Save is
    // 0, name 1, control 2, address 3, check box 4 and the stretch 5; without one, the address
    // moves up to 2 and the stretch ends at 4.
    int row = 0;
    m_pageGrid->addWidget(pushButtonSave, row++, 0, Qt::AlignRight);
    m_pageGrid->addLayout(nameGrid, row++, 0);
    // Row 2 is left empty here; a subclass that passes controlRow as true places its own grid
    // there through pageGrid().
    if (controlRow)
        ++row;  // the subclass's control grid
    m_pageGrid->addLayout(m_addressGrid, row++, 0);
    m_pageGrid->addWidget(checkBoxHideRoomTemperature, row++, 0);
    m_pageGrid->setRowStretch(row, 1);
    setLayout(m_pageGrid);

    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this, &ClimateInformationPage::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &ClimateInformationPage::slotsPageEnter);
}

ClimateInformationPage::~ClimateInformationPage()
{
    delete ui;
}

// The default ignores the type and shows the channel as a plain number. A subclass that displays
// the channel in another way overrides this together with channelValue(), so that loading and
// saving agree.
void ClimateInformationPage::loadControl(int type, int channel)
{
    Q_UNUSED(type)
    lineEditNumber->setText(QString::asprintf("%d", channel));
}

int ClimateInformationPage::channelValue() const
{
    return busNumber(lineEditNumber);
}

// Loads the row for this number and room. Text that is not a number becomes 0. When no row
// matches, the form stays cleared and m_loaded stays false, which makes the next save an insert.
void ClimateInformationPage::slotsPageEnter(QString number, QString roomId)
{
    // The signal comes from the shared socket object and reaches every page connected to it, so a
    // hidden page must not take over the ids.
    if (!isVisible())
        return;
    m_loaded = false;
    m_number = number.toInt(nullptr, 10);
    m_roomId = roomId.toInt(nullptr, 10);

    // Everything is cleared before the query, so nothing of the previously shown unit remains when
    // the new one has no row. Clearing also fires textChanged, which does nothing for empty text.
    lineEditName->clear();
    lineEditSubnetId->clear();
    lineEditDeviceId->clear();
    lineEditNumber->clear();
    checkBoxHideRoomTemperature->setChecked(false);
    resetControl();

    QSqlQuery query = gl_sqlite3db.execQuery(
        "select * from tbl_air_conditioner where room_id=? and air_conditioner_no=?", {m_roomId, m_number});
    if (query.next()) {
        // These four values are what save() compares against; they have a meaning only while
        // m_loaded is true.
        m_storedType = query.value("air_conditioner_type").toInt();
        m_storedSubnet = query.value("subnet_id").toInt();
        m_storedDevice = query.value("device_id").toInt();
        m_storedChannel = query.value("channel").toInt();
        lineEditName->setText(query.value("remark").toString());
        lineEditSubnetId->setText(QString::asprintf("%d", m_storedSubnet));
        lineEditDeviceId->setText(QString::asprintf("%d", m_storedDevice));
        loadControl(m_storedType, m_storedChannel);
        checkBoxHideRoomTemperature->setChecked(query.value("room_temperature_type").toInt() > 0);
        m_loaded = true;
    }
    // The select is ended before the subclass hook runs, so the hook does not work with an open
    // statement.
    query.finish();
    updateControlView();
}

void ClimateInformationPage::textChanged(QString text)
{
    // One slot serves the three address fields, so the edit to cap is found through sender().
    // Typing 300 makes capBusNumber() set "255", which enters this slot a second time; 255 is not
    // above the limit, so the recursion stops there.
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

void ClimateInformationPage::pushButtonSave_clicked()
{
    // busNumber() gives 0 for empty text as well as for a typed 0, so one comparison refuses both.
    // A subclass reports a missing channel as 0 through channelValue().
    if (lineEditName->text().isEmpty() || busNumber(lineEditSubnetId) == 0 || busNumber(lineEditDeviceId) == 0
        || channelValue() == 0) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    if (!save()) {
        emit gl_socket.signalsInformation(m_failureNotice);
        return;
    }
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", m_roomId), "0");
}

// Writes the row in one of three ways and returns whether the statement succeeded. The values are
// bound by position, so a column added to a statement needs its value at the same place in the
// list.
bool ClimateInformationPage::save()
{
    const int type = controlType();
    const QString remark = lineEditName->text();
    const int subnet = busNumber(lineEditSubnetId);
    const int device = busNumber(lineEditDeviceId);
    const int channel = channelValue();
    const int hideRoomTemperature = checkBoxHideRoomTemperature->isChecked() ? 1 : 0;

    // A new name or check box state alone ends up here. With a stored address of 1/20/3, changing
    // only the name leaves columns such as status and version untouched.
    if (m_loaded && type == m_storedType && subnet == m_storedSubnet && device == m_storedDevice
        && channel == m_storedChannel) {
        // The same unit: what it reported stays.
        return gl_sqlite3db.execDML("update tbl_air_conditioner set air_conditioner_type=?,remark=?,subnet_id=?,"
                                    "device_id=?,channel=?,room_temperature_type=? "
                                    "where room_id=? and air_conditioner_no=?",
                                    {type, remark, subnet, device, channel, hideRoomTemperature, m_roomId, m_number});
    }
    // The row exists but now points to another unit or control type, for example 1/21/3 instead of
    // 1/20/3. The old state, limits and version would describe the wrong unit, so they go back to
    // 0 or empty text. The room and number still identify the row.
    if (m_loaded) {
        return gl_sqlite3db.execDML(
            "update tbl_air_conditioner set air_conditioner_type=?,remark=?,subnet_id=?,device_id=?,channel=?,"
            "status=?,mode=?,speed=?,current_temperature=?,current_cool_temperature=?,current_heat_temperature=?,"
            "current_auto_temperature=?,current_dry_temperature=?,temperature_unit=?,function=?,high_limit=?,"
            "low_limit=?,room_temperature=?,room_temperature_type=?,original_type=?,version=? "
            "where room_id=? and air_conditioner_no=?",
            {type, remark, subnet, device, channel, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString(""), QString(""), QString(""),
             0, hideRoomTemperature, 0, QString(""), m_roomId, m_number});
    }
    // A new row starts with the same zeros and empty texts as a changed one. Here the number comes
    // first and the room last, unlike in the updates, where both stand at the end.
    return gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,channel,"
        "status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
        "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
        "room_temperature,room_temperature_type,original_type,version,room_id) "
        "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {m_number, type, remark, subnet, device, channel, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString(""), QString(""),
         QString(""), 0, hideRoomTemperature, 0, QString(""), m_roomId});
}
