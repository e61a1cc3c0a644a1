/*
 * Lets the user choose where a room's energy data comes from and edit that source's addresses,
 * prices and tiers. initDlgCtrl resets the form, fills it from the room's tbl_power_meter row and
 * then records the field texts, the source and the raw columns as a baseline. Input is corrected
 * while it is typed or once a field is finished, and slotsPageLeave calls save(), which compares
 * the form with the baseline to decide whether to keep, write or delete the row. The room id is
 * cleared after each attempt, so initDlgCtrl must run again before another leave has an effect.
 */
#include "setup/PageSettingRoomManagerEnergyMeter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/BusNumberField.h"
#include "setup/DecimalText.h"
#include "setup/EnergyMeterFields.h"
#include "setup/SetupPageForm.h"
#include "store/DashedNumbers.h"
#include "store/StoreGlobals.h"

namespace {

// save() accepts an address part or channel only when this is above 0.
int valueOf(const QLineEdit* edit)
{
    return busNumber(edit);
}

// Text that cannot be read counts as 0, the value correctPrice rejects, so one test covers
// unreadable and zero prices.
double priceOf(const QLineEdit* edit)
{
    double value = 0;
    return readDecimal(edit->text(), value) ? value : 0;
}

// These fill a new form and the reset in initDlgCtrl; the price and unit also replace rejected
// input.
const char* const kDefaultPrice = "1.0";
const char* const kDefaultUnit = "USD";
const char* const kDefaultTiers[] = {"520", "1200", "2000"};

} // namespace

PageSettingRoomManagerEnergyMeter::PageSettingRoomManagerEnergyMeter(QWidget* parent)
    : MyDialog(parent), ui(new SetupPageForm("PageSettingRoomManagerEnergyMeter"))
{
    ui->setupUi(this);

    radioButtonVesk = new QtMaterialRadioButton(tr("Vesk"), this);
    radioButtonDevices = new QtMaterialRadioButton(tr("Devices"), this);
    radioButtonPhaseMeter = new QtMaterialRadioButton(tr("3 Phase Meter"), this);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    // The ids match the codes used by dataSource(), sourceButton() and the type column. Because
    // the group is exclusive, checking one button unchecks the others, so initDlgCtrl needs to set
    // only one.
    buttonGroup->addButton(radioButtonVesk, 0);
    buttonGroup->addButton(radioButtonDevices, 1);
    buttonGroup->addButton(radioButtonPhaseMeter, 2);
    radioButtonVesk->setChecked(true);

    auto* radioGrid = SetupPageForm::newGrid();
    radioGrid->addWidget(radioButtonVesk, 0, 0);
    radioGrid->addWidget(radioButtonDevices, 0, 1);
    radioGrid->addWidget(radioButtonPhaseMeter, 0, 2);
    radioGrid->setRowStretch(1, 1);

    auto* addressGrid = SetupPageForm::newGrid();
    // Each pair takes two rows, captions above fields: pair 1 has its captions in row 2 and its
    // edits in row 3. Three pairs fill rows 0 to 5, which leaves row 6 to stretch.
    for (int pair = 0; pair < 3; ++pair) {
        auto* subnetLabel = new QtMaterialLabel(tr("Subnet ID"), this);
        auto* deviceLabel = new QtMaterialLabel(tr("Device ID"), this);
        auto* subnet = new QtMaterialLineEdit(this);
        auto* device = new QtMaterialLineEdit(this);
        lineEditSubnet.append(subnet);
        lineEditDevice.append(device);
        addressGrid->addWidget(subnetLabel, pair * 2, 0);
        addressGrid->addWidget(deviceLabel, pair * 2, 1);
        addressGrid->addWidget(subnet, pair * 2 + 1, 0);
        addressGrid->addWidget(device, pair * 2 + 1, 1);
        // Pair 0 serves all three sources and stays visible; pairs 1 and 2 belong to "Devices"
        // alone.
        if (pair > 0)
            devicesOnly << subnetLabel << deviceLabel << subnet << device;
    }
    auto* channelLabel = new QtMaterialLabel(tr("Channel NO"), this);
    lineEditChannel = new QtMaterialLineEdit(this);
    addressGrid->addWidget(channelLabel, 0, 2);
    addressGrid->addWidget(lineEditChannel, 1, 2);
    addressGrid->setRowStretch(6, 1);
    phaseMeterOnly << channelLabel << lineEditChannel;

    const QList<QtMaterialLineEdit*> addressEdits = {lineEditSubnet.at(0), lineEditDevice.at(0), lineEditChannel,
                                                    lineEditSubnet.at(1), lineEditDevice.at(1),
                                                    lineEditSubnet.at(2), lineEditDevice.at(2)};
    for (QtMaterialLineEdit* edit : addressEdits) {
        makeBusNumberField(edit);
        // textChanged also fires for setText(), so numbers loaded from the database pass through
        // the same cap as typed ones.
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerEnergyMeter::textChanged);
    }

    auto* priceLabel = new QtMaterialLabel(tr("Grade Price"), this);
    auto* priceGrid = SetupPageForm::newGrid();
    for (int i = 0; i < 4; ++i) {
        auto* price = new QtMaterialLineEdit(QString::fromLatin1(kDefaultPrice), this);
        makeDecimalField(price, 4);
        lineEditPrice.append(price);
        priceGrid->addWidget(price, 0, i);
        devicesOnly << price;
    }
    lineEditUnit = new QtMaterialLineEdit(QString::fromLatin1(kDefaultUnit), this);
    lineEditUnit->setMaxLength(3);
    priceGrid->addWidget(lineEditUnit, 0, 4);
    priceGrid->setRowStretch(1, 1);
    devicesOnly << priceLabel << lineEditUnit;

    auto* tierLabel = new QtMaterialLabel(tr("Tier Power Level(KWH)"), this);
    auto* tierGrid = SetupPageForm::newGrid();
    for (int i = 0; i < 3; ++i) {
        auto* tier = new QtMaterialLineEdit(QString::fromLatin1(kDefaultTiers[i]), this);
        makeDecimalField(tier, 0);
        lineEditTier.append(tier);
        tierGrid->addWidget(tier, 0, i);
        devicesOnly << tier;
    }
    tierGrid->setRowStretch(1, 1);
    devicesOnly << tierLabel;

    // editingFinished comes on Return or loss of focus, so typing "0." on the way to "0.5" is not
    // replaced halfway.
    for (QtMaterialLineEdit* edit : lineEditPrice + lineEditTier + QList<QtMaterialLineEdit*>{lineEditUnit})
        connect(edit, &QLineEdit::editingFinished, this, &PageSettingRoomManagerEnergyMeter::editingFinished);

    auto* grid = SetupPageForm::newGrid();
    grid->addWidget(new QtMaterialLabel(tr("Data Source "), this), 0, 0);
    grid->addLayout(radioGrid, 1, 0);
    grid->addLayout(addressGrid, 2, 0);
    grid->addWidget(priceLabel, 3, 0);
    grid->addLayout(priceGrid, 4, 0);
    grid->addWidget(tierLabel, 5, 0);
    grid->addLayout(tierGrid, 6, 0);
    grid->setRowStretch(7, 1);
    setLayout(grid);

    // Matches the initially checked "Vesk", which uses only the first address pair.
    for (QWidget* widget : devicesOnly + phaseMeterOnly)
        widget->hide();

    for (QtMaterialRadioButton* button : {radioButtonVesk, radioButtonDevices, radioButtonPhaseMeter})
        connect(button, &QAbstractButton::clicked, this, &PageSettingRoomManagerEnergyMeter::radioButtonDataSource_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageLeave, this, &PageSettingRoomManagerEnergyMeter::slotsPageLeave);
}

PageSettingRoomManagerEnergyMeter::~PageSettingRoomManagerEnergyMeter()
{
    delete ui;
}

int PageSettingRoomManagerEnergyMeter::dataSource() const
{
    // One button of the exclusive group is checked, so when neither of these two is, the source is
    // "Vesk".
    if (radioButtonDevices->isChecked())
        return 1;
    if (radioButtonPhaseMeter->isChecked())
        return 2;
    return 0;
}

QtMaterialRadioButton* PageSettingRoomManagerEnergyMeter::sourceButton(int code) const
{
    // The inverse of dataSource(); a code other than 1 or 2 gives the "Vesk" button.
    return code == 1 ? radioButtonDevices : (code == 2 ? radioButtonPhaseMeter : radioButtonVesk);
}

void PageSettingRoomManagerEnergyMeter::radioButtonDataSource_clicked()
{
    const bool devices = radioButtonDevices->isChecked();
    const bool phaseMeter = radioButtonPhaseMeter->isChecked();
    for (QWidget* widget : qAsConst(devicesOnly))
        widget->setVisible(devices);
    for (QWidget* widget : qAsConst(phaseMeterOnly))
        widget->setVisible(phaseMeter);
}

void PageSettingRoomManagerEnergyMeter::initDlgCtrl(int roomId)
{
    m_roomId = roomId;
    // Everything returns to its default first, because a room without a row fills in nothing
    // below, and a row of another source than "Devices" leaves the prices and tiers alone.
    radioButtonVesk->setChecked(true);
    for (int pair = 0; pair < 3; ++pair) {
        lineEditSubnet.at(pair)->clear();
        lineEditDevice.at(pair)->clear();
    }
    lineEditChannel->clear();
    for (QtMaterialLineEdit* price : qAsConst(lineEditPrice))
        price->setText(QString::fromLatin1(kDefaultPrice));
    lineEditUnit->setText(QString::fromLatin1(kDefaultUnit));
    for (int i = 0; i < 3; ++i)
        lineEditTier.at(i)->setText(QString::fromLatin1(kDefaultTiers[i]));

    loadedRow.clear();
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_power_meter where room_id=?", {m_roomId});
    if (query.next()) {
        // save() reads these by position, so the order must hold: 1 and 2 are the addresses, 4 the
        // tiers, 5 the prices and 6 the unit.
        for (const char* column : {"type", "subnet_id", "device_id", "channel", "degree", "ladder", "price_unit"})
            loadedRow << query.value(column).toString();
        const int type = query.value("type").toInt();
        const QString subnet = query.value("subnet_id").toString();
        const QString device = query.value("device_id").toString();
        const QString channel = query.value("channel").toString();
        // A type outside 0 to 2 leaves "Vesk" checked and takes the plain address branch below.
        if (type >= 0 && type <= 2)
            sourceButton(type)->setChecked(true);
        if (type == 1) {
            // For this source a column holds several numbers joined by dashes, such as the tiers
            // "520-1200-2000". The lines below index each list up to the count requested, so
            // scanDashedNumbers must return that many entries.
            const QList<double> s = scanDashedNumbers(subnet, 3, false);
            const QList<double> d = scanDashedNumbers(device, 3, false);
            const QList<double> p = scanDashedNumbers(query.value("ladder").toString(), 4, true);
            const QList<double> t = scanDashedNumbers(query.value("degree").toString(), 3, false);
            lineEditSubnet.at(0)->setText(QString::asprintf("%d", int(s.at(0))));
            lineEditDevice.at(0)->setText(QString::asprintf("%d", int(d.at(0))));
            // save() writes "12-0-0" when the second and third pairs are not both complete; such
            // zeros leave the fields blank here instead of showing 0.
            if (s.at(1) != 0 && d.at(1) != 0 && s.at(2) != 0 && d.at(2) != 0) {
                for (int pair = 1; pair < 3; ++pair) {
                    lineEditSubnet.at(pair)->setText(QString::asprintf("%d", int(s.at(pair))));
                    lineEditDevice.at(pair)->setText(QString::asprintf("%d", int(d.at(pair))));
                }
            }
            for (int i = 0; i < 4; ++i)
                lineEditPrice.at(i)->setText(formatPrice(p.at(i)));
            lineEditUnit->setText(query.value("price_unit").toString());
            for (int i = 0; i < 3; ++i)
                lineEditTier.at(i)->setText(QString::asprintf("%d", int(t.at(i))));
        } else {
            // The other sources store a single address as plain text, which is shown unparsed.
            lineEditSubnet.at(0)->setText(subnet);
            lineEditDevice.at(0)->setText(device);
            lineEditChannel->setText(channel);
        }
    }
    query.finish();
    // setChecked() does not emit clicked, so the handler is called directly to show the fields of
    // the loaded source.
    radioButtonDataSource_clicked();

    loadedTexts.clear();
    // The baseline is what the edits show, not what the columns hold, so it must be taken last. A
    // stored "12-0-0" shows two blank fields, and comparing those with the column would count as a
    // user's change.
    for (QtMaterialLineEdit* edit : lineEditSubnet + lineEditDevice + lineEditPrice + lineEditTier
                                        + QList<QtMaterialLineEdit*>{lineEditChannel, lineEditUnit})
        loadedTexts.insert(edit, edit->text());
    loadedSource = dataSource();
}

bool PageSettingRoomManagerEnergyMeter::changed(const QLineEdit* edit) const
{
    // Before the first load the hash is empty and value() gives an empty string, so a field with
    // text in it counts as changed.
    return edit->text() != loadedTexts.value(edit);
}

bool PageSettingRoomManagerEnergyMeter::anyChanged() const
{
    // Hidden fields are compared too, so a price edited under "Devices" still counts after the
    // user switches back to "Vesk".
    for (auto it = loadedTexts.cbegin(); it != loadedTexts.cend(); ++it) {
        if (it.key()->text() != it.value())
            return true;
    }
    return false;
}

bool PageSettingRoomManagerEnergyMeter::anyChanged(const QList<QtMaterialLineEdit*>& edits) const
{
    for (const QtMaterialLineEdit* edit : edits) {
        if (changed(edit))
            return true;
    }
    return false;
}

void PageSettingRoomManagerEnergyMeter::textChanged(QString text)
{
    // One slot serves all address fields and finds the edited one through sender(); called
    // directly, without a signal, it does nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

void PageSettingRoomManagerEnergyMeter::correctPrice(QtMaterialLineEdit* edit)
{
    // A price of "0" fails this test and becomes the default, while "0.01" passes and is left as
    // typed.
    if (priceOf(edit) > 0)
        return;
    edit->setText(QString::fromLatin1(kDefaultPrice));
    emit gl_socket.signalsInformation(
        tr("The price must be above 0: it was set to %1!").arg(QString::fromLatin1(kDefaultPrice)));
}

void PageSettingRoomManagerEnergyMeter::correctUnit()
{
    if (!lineEditUnit->text().isEmpty())
        return;
    lineEditUnit->setText(QString::fromLatin1(kDefaultUnit));
    emit gl_socket.signalsInformation(
        tr("The price unit cannot be empty: it was set to %1!").arg(QString::fromLatin1(kDefaultUnit)));
}

void PageSettingRoomManagerEnergyMeter::correctTier(QtMaterialLineEdit* edit)
{
    // toInt gives 0 for blank or non-numeric text, so such input ends up as 1 too.
    if (edit->text().toInt(nullptr, 10) >= 1)
        return;
    edit->setText("1");
    emit gl_socket.signalsInformation(tr("A tier must be at least 1: it was set to 1!"));
}

void PageSettingRoomManagerEnergyMeter::keepTiersAscending()
{
    // Each step lowers a tier to the one after it; repeated until no tier is above the next.
    bool lowered = false;
    // With 520, 300, 200 the first pass gives 300, 200, 200 and the second 200, 200, 200; the
    // third finds nothing to lower and ends the loop. A tier only ever takes the value after it,
    // so the last tier never changes and as many passes as tiers are enough. Equal neighbours are
    // allowed.
    for (int pass = 0; pass < lineEditTier.size(); ++pass) {
        bool changed = false;
        for (int i = 0; i + 1 < lineEditTier.size(); ++i) {
            QtMaterialLineEdit* lower = lineEditTier.at(i);
            QtMaterialLineEdit* upper = lineEditTier.at(i + 1);
            if (upper->text().toInt(nullptr, 10) < lower->text().toInt(nullptr, 10)) {
                lower->setText(upper->text());
                changed = true;
            }
        }
        lowered = lowered || changed;
        if (!changed)
            break;
    }
    // The message waits for the final pass, so it shows the settled values and appears once.
    if (lowered) {
        QStringList tiers;
        for (const QtMaterialLineEdit* tier : qAsConst(lineEditTier))
            tiers << tier->text();
        emit gl_socket.signalsInformation(
            tr("Each tier must not be above the next: the tiers were set to %1!").arg(tiers.join('-')));
    }
}

void PageSettingRoomManagerEnergyMeter::editingFinished()
{
    auto* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    // Only what the user changed is corrected.
    if (!edit || !changed(edit))
        return;
    if (lineEditPrice.contains(edit)) {
        correctPrice(edit);
    } else if (edit == lineEditUnit) {
        correctUnit();
    } else if (lineEditTier.contains(edit)) {
        // The minimum comes first: a blank last tier becomes 1, and the tiers before it are then
        // lowered to "1" instead of copying blank text.
        correctTier(edit);
        keepTiersAscending();
    }
}

void PageSettingRoomManagerEnergyMeter::slotsPageLeave(QString id)
{
    // tr() looks the title up in this class's own context, so its translation must equal the id
    // that is broadcast. A room id of 0 means that no room is loaded or that its form was already
    // handled.
    if (id != tr("Edit Room") || m_roomId <= 0)
        return;
    if (!save())
        emit gl_socket.signalsInformation(tr("Failed to save the energy meter!"));
    // Cleared even after a failure, so a repeated leave signal does not save the old form again.
    m_roomId = 0;
}

// Each source has its own test for a complete form. One that passes goes to store(); one that does
// not breaks out of the switch and reaches the delete at the end.
bool PageSettingRoomManagerEnergyMeter::save()
{
    // A form the user did not change leaves the stored row as it is.
    const bool sourceChanged = dataSource() != loadedSource;
    // Returning true keeps slotsPageLeave from reporting a failure.
    if (!sourceChanged && !anyChanged())
        return true;

    const int subnet = valueOf(lineEditSubnet.at(0));
    const int device = valueOf(lineEditDevice.at(0));
    const bool address = subnet > 0 && device > 0;

    switch (dataSource()) {
    case 1:
        if (address) {
            // The form was loaded from a stored row of this source: a column none of whose
            // fields were changed keeps its stored text.
            const bool keep = !sourceChanged;
            // A ladder that is written holds no price of 0, also in fields the user left alone.
            const bool ladderWritten = !keep || anyChanged(lineEditPrice);
            if (ladderWritten) {
                for (QtMaterialLineEdit* price : qAsConst(lineEditPrice))
                    correctPrice(price);
            }
            // The unit is judged only when changed, so a stored empty unit that the user left
            // alone is not replaced.
            if (changed(lineEditUnit))
                correctUnit();
            // Read before the corrections rewrite the same fields, so the user's own input decides
            // whether the order is checked and the column is written.
            const bool tiersChanged = anyChanged(lineEditTier);
            for (QtMaterialLineEdit* tier : qAsConst(lineEditTier)) {
                if (changed(tier))
                    correctTier(tier);
            }
            if (tiersChanged)
                keepTiersAscending();

            QString subnets, devices;
            // keep also guarantees that loadedRow is filled: without a row loadedSource is 0, so
            // choosing "Devices" counts as a source change and these positions are not read.
            if (keep && !anyChanged(lineEditSubnet + lineEditDevice)) {
                subnets = loadedRow.at(1);
                devices = loadedRow.at(2);
            } else {
                int s2 = valueOf(lineEditSubnet.at(1)), d2 = valueOf(lineEditDevice.at(1));
                int s3 = valueOf(lineEditSubnet.at(2)), d3 = valueOf(lineEditDevice.at(2));
                // The extra pairs count only when both are complete. With subnet/device pairs
                // 12/5, 13/6 and 14/0, the columns become "12-0-0" and "5-0-0".
                if (!(s2 > 0 && d2 > 0 && s3 > 0 && d3 > 0))
                    s2 = d2 = s3 = d3 = 0;
                subnets = QString::asprintf("%d-%d-%d", subnet, s2, s3);
                devices = QString::asprintf("%d-%d-%d", device, d2, d3);
            }
            QString ladder;
            if (!ladderWritten) {
                ladder = loadedRow.at(5);
            } else {
                // Joined in field order, which is the order in which initDlgCtrl reads the four
                // prices back.
                QStringList prices;
                for (QtMaterialLineEdit* price : qAsConst(lineEditPrice))
                    prices << formatPrice(priceOf(price));
                ladder = prices.join('-');
            }
            // The column is either the stored text untouched or all three tiers written anew,
            // never a mixture.
            const QString degree =
                keep && !tiersChanged
                    ? loadedRow.at(4)
                    : QString::asprintf("%d-%d-%d", lineEditTier.at(0)->text().toInt(nullptr, 10),
                                        lineEditTier.at(1)->text().toInt(nullptr, 10),
                                        lineEditTier.at(2)->text().toInt(nullptr, 10));
            const QString unit = keep && !changed(lineEditUnit) ? loadedRow.at(6) : lineEditUnit->text();
            return store(1, subnets, devices, QString(""), degree, ladder, unit);
        }
        break;
    case 2:
        // This source needs a channel as well; a valid address with channel 0 goes on to the
        // delete.
        if (address && valueOf(lineEditChannel) > 0)
            return store(2, lineEditSubnet.at(0)->text(), lineEditDevice.at(0)->text(), lineEditChannel->text(),
                         QString(""), QString(""), QString(""));
        break;
    default:
        if (address)
            return store(0, lineEditSubnet.at(0)->text(), lineEditDevice.at(0)->text(), QString(""), QString(""),
                         QString(""), QString(""));
        break;
    }
    // Reached when the form was changed but the chosen source is incomplete. The room's former row
    // goes, even if it belonged to another source, so emptying the address is how a meter is
    // removed.
    return gl_sqlite3db.execDML("delete from tbl_power_meter where room_id=?", {m_roomId});
}

bool PageSettingRoomManagerEnergyMeter::store(int type, const QString& subnet, const QString& device,
                                              const QString& channel, const QString& degree, const QString& ladder,
                                              const QString& unit)
{
    // Looking for a row first lets a repeated save update it, keeping its id, instead of adding a
    // second row for the room.
    QSqlQuery query = gl_sqlite3db.execQuery("select id from tbl_power_meter where room_id=?", {m_roomId});
    const bool exists = query.next();
    // Closes the select before the same table is written.
    query.finish();
    if (exists)
        return gl_sqlite3db.execDML("update tbl_power_meter set type=?,subnet_id=?,device_id=?,channel=?,degree=?,"
                                    "ladder=?,price_unit=? where room_id=?",
                                    {type, subnet, device, channel, degree, ladder, unit, m_roomId});
    // room_id is bound last in both statements, so the two value lists have the same order; a new
    // column has to be added to both.
    return gl_sqlite3db.execDML("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                "price_unit,room_id) values(?,?,?,?,?,?,?,?)",
                                {type, subnet, device, channel, degree, ladder, unit, m_roomId});
}
