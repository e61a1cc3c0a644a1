/*
 * Fills the line edits with one project's price and temperature bounds when the page is entered,
 * and writes them back on Save. The entry arrives as a broadcast on gl_socket with the project
 * name as its argument. That name goes into the disabled name field, which is also where Save
 * takes its key from, so a page entry has to come before a save. Save first checks the input, then
 * that the nodes exist, then writes, and it leaves for the "Project Setting" page only after the
 * last write succeeded.
 */
#include "settings/PageSettingProjectInformation.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/DecimalText.h"
#include "store/ProjectList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>

namespace {

const char* const kPriceNode = "electricity_price";
const char* const kLowNode = "indoor_temperature_low";
const char* const kHighNode = "indoor_temperature_high";

// The success result of getProjectNode is not passed on: if nothing is put into value, the caller
// gets an empty string. The field then stays blank, and Save refuses it as incomplete.
QString projectNode(const QString& project, const char* node)
{
    QString value;
    getProjectNode(project, QString::fromLatin1(node), value);
    return value;
}

} // namespace

PageSettingProjectInformation::PageSettingProjectInformation(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    lineEditProjectName = new QtMaterialLineEdit(this);
    lineEditProjectName->setEnabled(false);
    lineEditElectricityPrice = new QtMaterialLineEdit(this);
    makeDecimalField(lineEditElectricityPrice, 4);
    lineEditTemperatureLow = new QtMaterialLineEdit("20", this);
    // The validator has no limits of its own, so negative bounds can be typed. Whether low and
    // high fit together is checked only on Save.
    lineEditTemperatureLow->setValidator(new QIntValidator(lineEditTemperatureLow));
    lineEditTemperatureHigh = new QtMaterialLineEdit("35", this);
    lineEditTemperatureHigh->setValidator(new QIntValidator(lineEditTemperatureHigh));
    pushButtonSave = new QtMaterialFlatButton(QtMaterialTheme::icon("content", "save"), tr("Save"),
                                              Material::RaisedPrimaryPreset, this);

    QHBoxLayout* range = new QHBoxLayout;
    range->setSpacing(20);
    range->addWidget(lineEditTemperatureLow);
    range->addWidget(new QtMaterialLabel(tr("To"), this));
    range->addWidget(lineEditTemperatureHigh);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    layout->addWidget(new QtMaterialLabel(tr("Project Name"), this), 1, 0);
    layout->addWidget(lineEditProjectName, 2, 0);
    layout->addWidget(new QtMaterialLabel(tr("Electricity Price"), this), 3, 0);
    layout->addWidget(lineEditElectricityPrice, 4, 0);
    layout->addWidget(new QtMaterialLabel(tr("Valid Indoor Temperature Range"), this), 5, 0);
    layout->addLayout(range, 6, 0);
    // The empty row 7 takes the spare height, which keeps the fields together at the top.
    layout->setRowStretch(7, 1);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingProjectInformation::slotsPageEnter);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingProjectInformation::pushButtonSave_clicked);
}

void PageSettingProjectInformation::slotsPageEnter(QString projectName)
{
    // The signal reaches this page even while another one is on show. The page must already be
    // visible when it arrives, or the fields keep the values of the project shown before.
    if (!isVisible())
        return;
    lineEditProjectName->setText(projectName);
    lineEditElectricityPrice->setText(projectNode(projectName, kPriceNode));
    lineEditTemperatureLow->setText(projectNode(projectName, kLowNode));
    lineEditTemperatureHigh->setText(projectNode(projectName, kHighNode));
}

void PageSettingProjectInformation::pushButtonSave_clicked()
{
    const QString price = lineEditElectricityPrice->text();
    const QString low = lineEditTemperatureLow->text();
    const QString high = lineEditTemperatureHigh->text();
    if (price.isEmpty() || low.isEmpty() || high.isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    // The price is a number; a text in its place is refused, not stored.
    double priceValue = 0;
    if (!readDecimal(price, priceValue)) {
        emit gl_socket.signalsInformation(tr("Invalid electricity price!"));
        return;
    }
    bool lowOk = false;
    bool highOk = false;
    // toInt also fails for a number outside the int range. Equal bounds are accepted: 20 to 35 and
    // 20 to 20 pass, 35 to 20 is refused.
    const int lowValue = low.toInt(&lowOk, 10);
    const int highValue = high.toInt(&highOk, 10);
    // A lone minus sign passes the validator but is no bound.
    if (!lowOk || !highOk || lowValue > highValue) {
        emit gl_socket.signalsInformation(tr("Invalid indoor temperature range!"));
        return;
    }

    // setProjectNode creates no node: a project or node that is not there is reported,
    // and nothing is written.
    const QString project = lineEditProjectName->text();
    // The texts are stored as typed; the parsed numbers served only for the checks above.
    const QList<QPair<const char*, QString>> values = {{kPriceNode, price}, {kLowNode, low}, {kHighNode, high}};
    for (const auto& value : values) {
        if (!hasProjectNode(project, QString::fromLatin1(value.first))) {
            emit gl_socket.signalsInformation(tr("The project information cannot be saved!"));
            return;
        }
    }
    // The writes go in list order, price, low, high, and the first failure ends the save with the
    // page still open.
    for (const auto& value : values) {
        if (!setProjectNode(project, QString::fromLatin1(value.first), value.second)) {
            emit gl_socket.signalsInformation(tr("The project information cannot be saved!"));
            return;
        }
    }
    emit gl_socket.signalsPageIdChanged(tr("Project Setting"), tr("Project Setting"), "", "");
}
