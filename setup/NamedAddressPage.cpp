/*
 * Shows a form for a name and a two-part bus address and keeps it as one row of a device table
 * whose name and columns come in through the constructor. A page-enter signal sets the room and
 * row ids, fills the form and notes whether the row exists. Save checks the input and hands it to
 * save(), which uses that note to choose between update and insert, so a page entry has to come
 * before a save. After a stored save, gl_socket is asked to go back to the room's page.
 */
#include "setup/NamedAddressPage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/SetupPageForm.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>

NamedAddressPage::NamedAddressPage(QString id, QString name, QWidget* parent, const char* className,
                                   const QString& table, const QString& idColumn, const QString& remarkColumn)
    : MyDialog(id, name, parent), m_table(table), m_idColumn(idColumn), m_remarkColumn(remarkColumn),
      ui(new SetupPageForm(className))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));
    lineEditName = new QtMaterialLineEdit(this);
    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    // Both address edits share one slot, which finds the edit that changed through sender().
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId}) {
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &NamedAddressPage::textChanged);
    }

    auto* grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(pushButtonSave, 0, 1, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 0);
    grid->addWidget(lineEditName, 2, 0, 1, 2);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 3, 0);
    grid->addWidget(new QtMaterialLabel(tr("Device ID"), this), 3, 1);
    grid->addWidget(lineEditSubnetId, 4, 0);
    grid->addWidget(lineEditDeviceId, 4, 1);
    grid->setRowStretch(5, 1);

    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this, &NamedAddressPage::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &NamedAddressPage::slotsPageEnter);
}

NamedAddressPage::~NamedAddressPage()
{
    // The form object is deleted by hand, while the widgets made with this page as parent are
    // deleted by Qt.
    delete ui;
}

void NamedAddressPage::slotsPageEnter(QString deviceId, QString roomId)
{
    // Each page connected to gl_socket hears this signal, so a hidden one must not take over ids
    // meant for another.
    if (!isVisible())
        return;
    // Clearing first means that a row that isn't found leaves an empty form, and Save then
    // inserts.
    m_rowExists = false;
    m_id = deviceId.toInt();
    m_roomId = roomId.toInt();
    lineEditName->setText(QString());
    lineEditSubnetId->setText(QString());
    lineEditDeviceId->setText(QString());

    // SQL can't bind table or column names, so they are put into the text, while the ids are bound
    // as values.
    const QString sql = QString("select * from %1 where room_id=? and %2=?").arg(m_table, m_idColumn);
    const QVariantList values{m_roomId, m_id};
    if (isRecordExist(sql, values)) {
        QString remark;
        getTextFromDb(sql, values, m_remarkColumn, remark);
        lineEditName->setText(remark);
        lineEditSubnetId->setText(QString::number(getValueFromDb(sql, values, "subnet_id")));
        lineEditDeviceId->setText(QString::number(getValueFromDb(sql, values, "device_id")));
        m_rowExists = true;
    }
}

void NamedAddressPage::textChanged(QString text)
{
    // When the slot is called directly there is no sender, and nothing is capped.
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

void NamedAddressPage::pushButtonSave_clicked()
{
    const QString name = lineEditName->text();
    const int subnet = busNumber(lineEditSubnetId);
    const int device = busNumber(lineEditDeviceId);
    // A bus number of 0 counts as not filled in, so neither address part can be saved as 0.
    if (name.isEmpty() || subnet == 0 || device == 0) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    // On failure the page stays open with the typed input.
    if (!save(name, subnet, device))
        return;
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::number(m_roomId), "0");
}

bool NamedAddressPage::save(const QString& name, int subnet, int device)
{
    const bool stored = m_rowExists ? updateRow(name, subnet, device) : insertRow(name, subnet, device);
    if (!stored)
        emit gl_socket.signalsInformation(tr("Failed to save the device!"));
    return stored;
}

bool NamedAddressPage::insertRow(const QString& name, int subnet, int device)
{
    // The values must keep the order of the column list: row id, name, subnet, device, room.
    return gl_sqlite3db.execDML(
        QString("insert into %1(%2,%3,subnet_id,device_id,room_id) values(?,?,?,?,?)")
            .arg(m_table, m_idColumn, m_remarkColumn),
        {m_id, name, subnet, device, m_roomId});
}

bool NamedAddressPage::updateRow(const QString& name, int subnet, int device)
{
    // The name column is %2 here and the id column %3, the reverse of insertRow(). The bound
    // values follow the question marks, so the two keys come last.
    return gl_sqlite3db.execDML(QString("update %1 set %2=?,subnet_id=?,device_id=? where room_id=? and %3=?")
                                    .arg(m_table, m_remarkColumn, m_idColumn),
                                {name, subnet, device, m_roomId, m_id});
}
