/*
 * Fills the inputs from the store globals on entry and disables them; a press on one reaches the
 * event filter, which asks for the password and, on success, enables them together. Save checks
 * the texts, then writes them one after another, updating each address global only after its own
 * write. The retention text shown on entry is kept as a reference: an unedited value is neither
 * range-checked nor rewritten, and no purge runs for it. After a successful save come the signals
 * that restart the link and leave the page.
 */
#include "settings/PageSettingChangeDeviceAddress.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "operate/PageForm.h"
#include "material/QtMaterialTheme.h"
#include "store/DatabaseOpening.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Upper bound for both address inputs, used three times: by the validators, by the cut in
// textChanged and by the check on save.
const int kMaxBusNumber = 255;
// Stands in for a retention the user changed to 0; the swap happens before the range check, so the
// input shows 7 and 7 is what gets stored.
const char* const kZeroRetainReplacement = "7";

// A whole decimal number within [low, high].
bool readNumber(const QString& text, int low, int high, int& value)
{
    // An empty or non-numeric text makes toInt clear ok, so the result is false. The value is
    // overwritten even then and must not be used after a false return.
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && value >= low && value <= high;
}

// The ids of the received messages, ascending.
QList<int> messageLogIds()
{
    // The ascending order matters: the save handler runs a binary search on this list.
    QList<int> ids;
    QSqlQuery query = gl_sqlite3db.execForwardQuery("select id from tbl_message_log order by id", {});
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

} // namespace

PageSettingChangeDeviceAddress::PageSettingChangeDeviceAddress(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageSettingChangeDeviceAddress"))
{
    ui->setupUi(this);

    // No minus sign can be typed; larger numbers are cut back in textChanged.
    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditSubnetId->setValidator(new QIntValidator(0, kMaxBusNumber, lineEditSubnetId));
    lineEditDeviceId = new QtMaterialLineEdit(this);
    lineEditDeviceId->setValidator(new QIntValidator(0, kMaxBusNumber, lineEditDeviceId));
    lineEditLockPassword = new QtMaterialLineEdit(this);
    lineEditLockPassword->setEchoMode(QLineEdit::Password);
    lineEditLockPassword->setPlaceholderText(tr("Unchanged"));
    lineEditRetainDays = new QtMaterialLineEdit(this);
    lineEditRetainDays->setValidator(new QIntValidator(0, kMaxRetainDays, lineEditRetainDays));
    pushButtonSave = new QtMaterialFlatButton(QtMaterialTheme::icon("content", "save"), tr("Save"),
                                              Material::RaisedPrimaryPreset, this);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSpacing(20);
    layout->addWidget(pushButtonSave, 0, 4, Qt::AlignRight);
    layout->addWidget(new QtMaterialLabel(tr("Subnet ID:"), this), 1, 0);
    layout->addWidget(lineEditSubnetId, 1, 1);
    layout->addWidget(new QtMaterialLabel(tr("Device ID:"), this), 1, 2);
    layout->addWidget(lineEditDeviceId, 1, 3);
    layout->addWidget(new QtMaterialLabel(tr("Lock Password:"), this), 2, 0);
    layout->addWidget(lineEditLockPassword, 2, 1, 1, 3);
    layout->addWidget(new QtMaterialLabel(tr("Record Retain Days:"), this), 3, 0);
    layout->addWidget(lineEditRetainDays, 3, 1, 1, 3);
    layout->setRowStretch(4, 1);

    // The password input needs the lock filter like the others, but it is left out of the
    // textChanged loop below, because it is not a number to be capped.
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditLockPassword, lineEditRetainDays})
        edit->installEventFilter(this);
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditRetainDays})
        connect(edit, &QLineEdit::textChanged, this, &PageSettingChangeDeviceAddress::textChanged);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingChangeDeviceAddress::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingChangeDeviceAddress::slotsPageEnter);
}

PageSettingChangeDeviceAddress::~PageSettingChangeDeviceAddress()
{
    // The widgets are children of the page and go with it; the form was created without a parent
    // and has to be deleted here.
    delete ui;
}

void PageSettingChangeDeviceAddress::setInputsEnabled(bool enabled)
{
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditLockPassword, lineEditRetainDays}) {
        edit->setEnabled(enabled);
        // Locked, a press held still asks for the password.
        QtMaterialCanvas::setHoldsPress(edit, !enabled);
    }
}

void PageSettingChangeDeviceAddress::slotsPageEnter()
{
    // The signal is not addressed to one page, so a hidden page ignores it and keeps its state.
    if (!isVisible())
        return;
    lineEditSubnetId->setText(gl_subId);
    lineEditDeviceId->setText(gl_devId);
    // The password is never shown: an empty input keeps it.
    lineEditLockPassword->clear();
    // The stored retention as it is; it is written back only when the user changes it.
    lineEditRetainDays->blockSignals(true);
    // Signals are blocked here because textChanged would cut a stored value above kMaxRetainDays,
    // and the page would then show something other than what is stored.
    lineEditRetainDays->setText(gl_retainDays);
    lineEditRetainDays->blockSignals(false);
    // Read back from the input rather than from the global, so the later comparison is between two
    // texts of the same input.
    shownRetainDays = lineEditRetainDays->text();
    // Each entry locks the page again, even if it was unlocked on the last visit.
    unlocked = false;
    setInputsEnabled(false);
}

bool PageSettingChangeDeviceAddress::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the press before the disabled input discards it, which is why a locked input
    // can still bring up the question.
    if (event->type() == QEvent::MouseButtonPress && !unlocked
        && (watched == lineEditSubnetId || watched == lineEditDeviceId || watched == lineEditLockPassword
            || watched == lineEditRetainDays)) {
        const UnlockOnPress::Outcome outcome = unlockOnPress.ask();
        // The password question is already open: the press is swallowed so that it neither asks
        // again nor reaches the input.
        if (outcome == UnlockOnPress::AlreadyAsking)
            return true;
        if (outcome == UnlockOnPress::Unlocked) {
            // The press itself is passed on below, so it arrives at an input that is enabled by
            // now. With any other outcome the input is still disabled.
            unlocked = true;
            setInputsEnabled(true);
        }
    }
    return MyDialog::eventFilter(watched, event);
}

void PageSettingChangeDeviceAddress::textChanged(QString text)
{
    // One slot serves three inputs; the sender tells which limit applies. Empty or non-numeric
    // text is left alone so that the user can clear an input while typing.
    QLineEdit* edit = qobject_cast<QLineEdit*>(sender());
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!edit || !ok)
        return;
    if (edit == lineEditRetainDays) {
        if (value > kMaxRetainDays)
            edit->setText(QString::number(kMaxRetainDays));
    } else if (value > kMaxBusNumber) {
        // Setting the text calls this slot once more: 300 becomes 255, and the second call finds
        // 255 within the limit and stops.
        edit->setText(QString::number(kMaxBusNumber));
    }
}

void PageSettingChangeDeviceAddress::pushButtonSave_clicked()
{
    // The password is not required here, since leaving it empty is how the user keeps the old one.
    if (lineEditSubnetId->text().isEmpty() || lineEditDeviceId->text().isEmpty()
        || lineEditRetainDays->text().isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please input the complete content"));
        return;
    }
    const bool retentionChanged = lineEditRetainDays->text() != shownRetainDays;
    int days = 0;
    // The range 0 to 0 matches only a zero, however many digits it was typed with.
    if (retentionChanged && readNumber(lineEditRetainDays->text(), 0, 0, days))
        lineEditRetainDays->setText(kZeroRetainReplacement);

    const QString subnetText = lineEditSubnetId->text();
    const QString deviceText = lineEditDeviceId->text();
    const QString retainText = lineEditRetainDays->text();
    int subnet = 0;
    int device = 0;
    // Both bus numbers are checked on each save, the retention only when it was edited. A stored
    // retention outside the limits therefore does not block a change of address.
    if (!readNumber(subnetText, 0, kMaxBusNumber, subnet) || !readNumber(deviceText, 0, kMaxBusNumber, device)
        || (retentionChanged && !readNumber(retainText, kMinRetainDays, kMaxRetainDays, days))) {
        emit gl_socket.signalsInformation(tr("Invalid input!"));
        return;
    }

    // From here on saved carries the first failure: each later write is skipped once one has
    // failed. The globals follow write by write, so if subId is stored and devId is not, gl_subId
    // is new and gl_devId still holds the old value, just as in the store.
    bool saved = setConfig("address", "subId", subnetText);
    if (saved)
        gl_subId = subnetText;
    saved = saved && setConfig("address", "devId", deviceText);
    if (saved)
        gl_devId = deviceText;
    // Frames from now on carry the stored address.
    gl_socket.setId(static_cast<unsigned char>(gl_subId.toInt(nullptr, 10) & 0xFF),
                    static_cast<unsigned char>(gl_devId.toInt(nullptr, 10) & 0xFF));

    saved = saved && setLockPassword(lineEditLockPassword->text());
    saved = saved && (!retentionChanged || setConfig("address", "retain_days", retainText));
    if (!saved) {
        // On failure the user stays on the page; nothing is purged and the link is not restarted.
        emit gl_socket.signalsInformation(tr("Failed to save the settings!"));
        return;
    }
    lineEditLockPassword->clear();

    bool purged = true;
    if (retentionChanged) {
        gl_retainDays = retainText;
        // Moves the reference along with the stored value, so that a second save without an edit
        // does not count as a change.
        shownRetainDays = retainText;
        // Received messages that the purge takes leave every view that shows them: their ids may
        // be given to new messages.
        const QList<int> before = messageLogIds();
        purged = deleteLogsBeyondRetention();
        // The purge does not report which rows it took, so the ids are compared: with 1, 2, 3, 4
        // before and 3, 4 after, removal is announced for 1 and 2. The 0 goes with ids of single
        // log rows; the message pages send 3 with a message_id.
        const QList<int> after = messageLogIds();
        for (int id : before) {
            if (!std::binary_search(after.cbegin(), after.cend(), id))
                emit gl_socket.signalsRemoveMessage(id, 0);
        }
    }
    // The settings are stored by now, so a failed purge changes only the notice; the link is still
    // restarted and the page left.
    if (purged)
        emit gl_socket.signalsInformation(tr("Change successfully"));
    else
        emit gl_socket.signalsInformation(tr("Failed to delete the old records!"));

    emit gl_socket.signalsNetworkStateChanged(false);
    emit gl_socket.signalsNetworkOpen();
    emit gl_socket.signalsPageIdChanged(tr("Setting"), tr("Setting"), "", "");
}
