/*
 * Edits one schedule entry held in m_schedule, or fills a new one. The caller sets the public
 * fields, calls initDlgCtrl to carry them into the controls, then runs exec. The add, update and
 * delete buttons copy the controls back through fillFromControls and accept the dialog, and the
 * action field tells the caller what to do with the entry. Until then only the on/off state is
 * tracked, in m_state, so closing the dialog leaves the entry as it was.
 */
#include "ACScheduleDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include "ScheduleCodec.h"
#include "ScheduleDlgParts.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"

namespace {

// One hook for all dialogs of this class. As a static inside the function it is created at first
// use, whatever the order in which other statics start up.
std::function<int(ACScheduleDlg&)>& acExecHook()
{
    static std::function<int(ACScheduleDlg&)> hook;
    return hook;
}

} // namespace

ACScheduleDlg::ACScheduleDlg(QWidget* parent)
    : MyDialog(parent)
{
    setObjectName("ACScheduleDlg");
    setWindowTitle(tr("Dialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    pushButtonClose = createCloseButton(this);

    QGridLayout* temperatureGrid = new QGridLayout;
    temperatureGrid->setSizeConstraint(QLayout::SetNoConstraint);
    temperatureGrid->setSpacing(20);
    lineEditTemperature = createNumberEdit(this);
    labelUnit = new QtMaterialLabel(tr("°C"), this);
    temperatureGrid->addWidget(new QtMaterialLabel(tr("Temperature"), this), 0, 0);
    temperatureGrid->addWidget(lineEditTemperature, 1, 0);
    temperatureGrid->addWidget(labelUnit, 1, 1);
    temperatureGrid->setRowStretch(2, 1);

    QGridLayout* timeGrid = new QGridLayout;
    timeGrid->setSizeConstraint(QLayout::SetNoConstraint);
    timeGrid->setSpacing(20);
    lineEditHour = createNumberEdit(this);
    lineEditMinute = createNumberEdit(this);
    timeGrid->addWidget(new QtMaterialLabel(tr("Hour"), this), 0, 0);
    timeGrid->addWidget(new QtMaterialLabel(tr("Minute"), this), 0, 1);
    timeGrid->addWidget(lineEditHour, 1, 0);
    timeGrid->addWidget(lineEditMinute, 1, 1);
    timeGrid->setRowStretch(2, 1);

    QHBoxLayout* dayRow = createDayBoxes(checkBoxDays, this);

    QGridLayout* onOffGrid = new QGridLayout;
    onOffGrid->setSizeConstraint(QLayout::SetNoConstraint);
    onOffGrid->setSpacing(20);
    labelOnOff = createSwitchLabel(this);
    onOffGrid->addWidget(new QtMaterialLabel(tr("On/Off:"), this), 0, 0);
    onOffGrid->addWidget(labelOnOff, 0, 1);
    onOffGrid->setColumnStretch(2, 1);
    onOffGrid->setRowStretch(1, 1);

    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->setSizeConstraint(QLayout::SetNoConstraint);
    pushButtonAdd = new QtMaterialFlatButton(tr("Add Schedule"), Material::RaisedPrimaryPreset, this);
    pushButtonUpdate = new QtMaterialFlatButton(tr("Update Schedule"), Material::RaisedPrimaryPreset, this);
    pushButtonDelete = new QtMaterialFlatButton(tr("Delete Schedule"), Material::RaisedPrimaryPreset, this);
    // The dialog starts in the form for a new entry; initDlgCtrl swaps the buttons for an edit.
    pushButtonUpdate->hide();
    pushButtonDelete->hide();
    // Return adds what was typed (see initDlgCtrl for an edit).
    pushButtonAdd->setDefault(true);
    buttonRow->addWidget(pushButtonAdd);
    buttonRow->addWidget(pushButtonUpdate);
    buttonRow->addWidget(pushButtonDelete);
    connect(pushButtonAdd, &QtMaterialFlatButton::clicked, this, &ACScheduleDlg::pushButtonAddSchedule_clicked);
    connect(pushButtonUpdate, &QtMaterialFlatButton::clicked, this, &ACScheduleDlg::pushButtonUpdateSchedule_clicked);
    connect(pushButtonDelete, &QtMaterialFlatButton::clicked, this, &ACScheduleDlg::pushButtonDeleteSchedule_clicked);

    QGridLayout* mainGrid = new QGridLayout(this);
    mainGrid->setSizeConstraint(QLayout::SetNoConstraint);
    mainGrid->setSpacing(20);
    mainGrid->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    mainGrid->addLayout(temperatureGrid, 1, 0);
    mainGrid->addLayout(timeGrid, 2, 0);
    mainGrid->addLayout(dayRow, 3, 0);
    mainGrid->addLayout(onOffGrid, 4, 0);
    mainGrid->addLayout(buttonRow, 5, 0);
    mainGrid->setRowStretch(6, 1);
    setMinimumSize(800, 600);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

ACScheduleDlg::~ACScheduleDlg() = default;

void ACScheduleDlg::setExecHook(std::function<int(ACScheduleDlg&)> hook)
{
    acExecHook() = std::move(hook);
}

// A hook gets the dialog itself, so it can set controls and click buttons, and its result stands
// in for the dialog code.
int ACScheduleDlg::exec()
{
    if (acExecHook())
        return acExecHook()(*this);
    return MyDialog::exec();
}

// The array runs from Monday to Sunday while bit 0 is Sunday, so the box for a bit is not simply
// checkBoxDays[bit].
QtMaterialCheckBox* ACScheduleDlg::dayBox(int bit) const
{
    return dayBoxOfBit(checkBoxDays, bit);
}

// Call this after setting m_edit, m_unit and, for an edit, m_schedule; later changes to them do
// not reach the controls.
void ACScheduleDlg::initDlgCtrl()
{
    labelUnit->setText(m_unit > 0 ? tr("°F") : tr("°C"));
    if (m_edit) {
        m_state = m_schedule.state;
        lineEditTemperature->setText(QString::number(m_schedule.temperature));
        // The time is one count of minutes: 450 is shown as hour 7 and minute 30.
        const int minutes = ScheduleCodec::minutes(m_schedule);
        lineEditHour->setText(QString::number(minutes / 60));
        lineEditMinute->setText(QString::number(minutes % 60));
        showDays(checkBoxDays, m_schedule.week_days);
        showState();
    } else {
        // Clears what an earlier use may have left in the entry.
        m_schedule = schedule{};
    }
    pushButtonAdd->setVisible(!m_edit);
    pushButtonUpdate->setVisible(m_edit);
    pushButtonDelete->setVisible(m_edit);
    // Return adds what was typed, or saves what was edited.
    pushButtonAdd->setDefault(!m_edit);
    pushButtonUpdate->setDefault(m_edit);
}

// Finds the lowest number from 0 to m_maxCount - 1 that no entry in m_list uses: with 0, 1 and 3
// taken it returns 2. The list need not be sorted. While it holds fewer entries than m_maxCount,
// at least one number in the range is free.
int ACScheduleDlg::getScheduleNO() const
{
    if (m_list.size() >= m_maxCount)
        return -1;
    if (m_maxCount <= 0 || m_list.isEmpty())
        return 0;
    for (int n = 0; n < m_maxCount; ++n) {
        bool used = false;
        for (const schedule& s : m_list) {
            if (s.schedule_no == n) {
                used = true;
                break;
            }
        }
        if (!used)
            return n;
    }
    return 0;
}

// Caps a field as it is typed. It finds the field through sender(), so a direct call does nothing.
// The replacement text is within the limit, so a further call caused by setText changes nothing.
void ACScheduleDlg::textChanged(QString text)
{
    QtMaterialLineEdit* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    if (!edit)
        return;
    // Temperature stops at 255 because the entry stores it in an unsigned char.
    const int value = text.toInt();
    if (edit == lineEditHour && value >= 24)
        edit->setText(tr("23"));
    else if (edit == lineEditMinute && value >= 60)
        edit->setText(tr("59"));
    else if (edit == lineEditTemperature && value >= 256)
        edit->setText(tr("255"));
}

void ACScheduleDlg::editingFinished()
{
    QtMaterialLineEdit* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    // An empty field would be read as 0 anyway; this shows the value that will be stored.
    if (edit && edit->text().isEmpty())
        edit->setText(tr("0"));
}

// Leaves schedule_no alone, so an edited entry keeps its number. Type and relation are fixed at 1,
// since this dialog offers only a time of day.
void ACScheduleDlg::fillFromControls(unsigned char action)
{
    m_schedule.action = action;
    m_schedule.time_type = 1;
    m_schedule.time_relation = 1;
    // The reverse of the split in initDlgCtrl: 7 and 30 give 450.
    ScheduleCodec::setMinutes(m_schedule, lineEditHour->text().toInt() * 60 + lineEditMinute->text().toInt());
    m_schedule.week_days = checkedDays(checkBoxDays);
    m_schedule.state = static_cast<unsigned char>(m_state);
    m_schedule.temperature = static_cast<unsigned char>(lineEditTemperature->text().toInt());
}

void ACScheduleDlg::pushButtonAddSchedule_clicked()
{
    // An entry without a day is refused; the dialog stays open and the typed values remain.
    if (checkedDays(checkBoxDays) == 0) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    // The page numbers the new entry from its list as it is when the dialog closes.
    m_schedule = schedule{};
    fillFromControls(ScheduleCodec::kActionSave);
    accept();
}

void ACScheduleDlg::pushButtonUpdateSchedule_clicked()
{
    if (checkedDays(checkBoxDays) == 0) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    // Unlike adding, this does not reset m_schedule, so fields without a control keep their
    // values.
    fillFromControls(ScheduleCodec::kActionSave);
    accept();
}

void ACScheduleDlg::pushButtonDeleteSchedule_clicked()
{
    // No day check here: an entry can be deleted even when no day is ticked.
    fillFromControls(ScheduleCodec::kActionDelete);
    accept();
}

void ACScheduleDlg::showState()
{
    showSwitch(labelOnOff, m_state > 0);
}

// A press on the switch flips m_state between 1 and 0. The event is still passed on, and the entry
// gets the new state only when a button copies it.
bool ACScheduleDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == labelOnOff && event->type() == QEvent::MouseButtonPress) {
        m_state = m_state <= 0 ? 1 : 0;
        showState();
    }
    return MyDialog::eventFilter(watched, event);
}

void ACScheduleDlg::paintEvent(QPaintEvent* event)
{
    // The window is translucent, so the background has to be painted here, before the base class
    // draws.
    paintScheduleDlgBackground(this);
    MyDialog::paintEvent(event);
}
