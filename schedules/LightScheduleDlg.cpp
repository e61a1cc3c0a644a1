/*
 * Edits when and how a light is switched by one schedule row, working on the records in m_entries.
 * The light type chooses the level control: a slider, a colour dot or an on/off label. After the
 * caller has set the fields, initDlgCtrl loads the matching record into the controls. Level and
 * colour changes go into m_entries at once, while the enable flag, time and days are written by
 * the save button. A light of type 2 has one record per channel, so its row is read and written
 * through several records.
 */
#include "LightScheduleDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <cstring>

#include "ScheduleCodec.h"
#include "ScheduleDlgParts.h"
#include "ScheduleLightItem.h"
#include "items/ColorLabel.h"
#include "items/ColorSelectDlg.h"
#include "items/LightSliderCtrl.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "shell/ColorConversions.h"

namespace {

// Shared by all dialogs of this class and empty until setExecHook is called; exec then runs the
// modal loop.
std::function<int(LightScheduleDlg&)>& lightExecHook()
{
    static std::function<int(LightScheduleDlg&)> hook;
    return hook;
}

// Changes l only when the user accepts, so a cancelled choice leaves the caller's light as it was.
bool pickWithDialog(light& l, QWidget* parent)
{
    ColorSelectDlg dialog(l, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    l = dialog.selectedLight;
    return true;
}

// Starts with the real dialog, so there is a picker to call even if setColorPicker was never used.
LightScheduleDlg::ColorPicker& colorPicker()
{
    static LightScheduleDlg::ColorPicker picker = pickWithDialog;
    return picker;
}


// Stretches the level by 1.2 before the conversion: level 50 is passed as 60 and level 100 as 120.
// Dividing by 100.0 keeps the fraction.
QColor hsl(int hue, int saturation, int level)
{
    unsigned char r = 0, g = 0, b = 0;
    HSL2RGB(hue, saturation, float(level * 120 / 100.0), &r, &g, &b);
    return QColor(r, g, b);
}

} // namespace

// Only the level control that fits the light type is created. Other methods test labelLevel and
// labelDot for null, so a new type must keep to this scheme.
LightScheduleDlg::LightScheduleDlg(light _light, QWidget* parent)
    : MyDialog(parent)
    , m_light(_light)
{
    setObjectName("LightScheduleDlg");
    resize(400, 300);
    setWindowTitle("Dialog");
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    pushButtonClose = createCloseButton(this);

    checkBoxEnable = new QtMaterialCheckBox(this);
    QtMaterialLabel* labelTimePoint = new QtMaterialLabel(tr("Time Point"), this);

    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    comboBoxType->setMinimumWidth(200);
    comboBoxType->addItems({tr("Time"), tr("Sunrise"), tr("Sunset")});
    comboBoxRelation = new QtMaterialComboBox(this);
    comboBoxRelation->setEditable(false);
    comboBoxRelation->setMinimumWidth(200);
    comboBoxRelation->addItems({tr("At Point"), tr("Before"), tr("After")});
    // Connected after the items are added. Filling an empty combo box changes its index, and the
    // slot uses the time fields, which are created further down.
    connect(comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LightScheduleDlg::comboBoxChange);
    connect(comboBoxRelation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LightScheduleDlg::comboBoxChange);

    lineEditHour = createNumberEdit(this);
    labelColon = new QtMaterialLabel(":", this);
    lineEditMinute = createNumberEdit(this);

    QGridLayout* timeGrid = new QGridLayout;
    timeGrid->setSizeConstraint(QLayout::SetNoConstraint);
    timeGrid->setSpacing(20);
    timeGrid->addWidget(labelTimePoint, 0, 0, 1, 5);
    timeGrid->addWidget(comboBoxType, 1, 0);
    timeGrid->addWidget(comboBoxRelation, 1, 1);
    timeGrid->addWidget(lineEditHour, 1, 2);
    timeGrid->addWidget(labelColon, 1, 3);
    timeGrid->addWidget(lineEditMinute, 1, 4);
    timeGrid->setRowStretch(2, 1);

    QHBoxLayout* dayRow = createDayBoxes(checkBoxDays, this);

    QGridLayout* levelGrid = new QGridLayout;
    levelGrid->setSpacing(20);
    // The type is read once here; giving the dialog a light of another type later would not change
    // the control.
    switch (m_light.light_type) {
    case 1:
        slider = new LightSliderCtrl(false, this);
        levelGrid->addWidget(slider, 0, 0);
        connect(slider, &LightSliderCtrl::valueChanged, this, &LightScheduleDlg::valueChanged);
        break;
    case 6:
    case 2:
        if (m_light.light_type == 6) {
            // A light of type 6 counts as enabled at all times, so the box is ticked and locked;
            // initDlgCtrl keeps it ticked whatever the record says.
            checkBoxEnable->setChecked(true);
            checkBoxEnable->setEnabled(false);
        }
        labelDot = new ColorLabel(this);
        // The dot has no click signal of its own in use here; presses reach eventFilter, which
        // opens the colour picker.
        labelDot->installEventFilter(this);
        setDot(QColor(0, 0, 0));
        levelGrid->addWidget(labelDot, 0, 0, Qt::AlignRight);
        break;
    default:
        labelLevel = createSwitchLabel(this);
        levelGrid->addWidget(labelLevel, 0, 0, Qt::AlignRight);
        break;
    }
    levelGrid->setRowStretch(1, 1);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    // Return saves what was typed.
    pushButtonSave->setDefault(true);
    QHBoxLayout* buttons = new QHBoxLayout;
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(pushButtonSave);
    buttons->addWidget(pushButtonCancel);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this, &LightScheduleDlg::pushButtonSave_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &LightScheduleDlg::close);

    QGridLayout* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(checkBoxEnable, 1, 0);
    grid->addLayout(timeGrid, 2, 0);
    grid->addLayout(dayRow, 3, 0);
    grid->addLayout(levelGrid, 4, 0);
    grid->addLayout(buttons, 5, 0);
    grid->setRowStretch(6, 1);
    setMinimumSize(800, 600);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

LightScheduleDlg::~LightScheduleDlg() = default;

void LightScheduleDlg::setExecHook(std::function<int(LightScheduleDlg&)> hook)
{
    lightExecHook() = std::move(hook);
}

void LightScheduleDlg::setColorPicker(ColorPicker picker)
{
    // An empty picker brings back the built-in dialog, so a replacement can be undone.
    colorPicker() = picker ? std::move(picker) : LightScheduleDlg::ColorPicker(pickWithDialog);
}

int LightScheduleDlg::exec()
{
    if (lightExecHook())
        return lightExecHook()(*this);
    return MyDialog::exec();
}

bool LightScheduleDlg::timeFieldsShown() const
{
    // Asks isHidden and not isVisible, because the latter is false for every child until the
    // dialog itself is on screen. The hour field stands for the colon and the minutes too, as they
    // are switched together.
    return !lineEditHour->isHidden();
}

QtMaterialCheckBox* LightScheduleDlg::dayBox(int bit) const
{
    return dayBoxOfBit(checkBoxDays, bit);
}

// Finds the position in m_entries of the record that fills the controls, or -1 if there is none.
// With m_all the schedule number alone decides; otherwise rowRecord looks for the first channel of
// this light.
int LightScheduleDlg::shownRecord() const
{
    if (m_all) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).schedule_no == m_scheduleNo)
                return i;
        }
        return -1;
    }
    return ScheduleLightItem::rowRecord(m_entries, m_light, 0, m_scheduleNo);
}

void LightScheduleDlg::setDot(const QColor& color)
{
    // The colour is remembered even when there is no dot to show it.
    m_dotColor = color;
    if (labelDot)
        labelDot->setBackgroundColor(color);
}

// Does nothing for lights that have a slider or a dot, so initDlgCtrl may call it for any type
// when m_all is set.
void LightScheduleDlg::showLevel(int level)
{
    if (labelLevel)
        showSwitch(labelLevel, level != 0);
}

// Mixes the dot colour from the records of the first three channels. A channel without a record
// counts as 0.
void LightScheduleDlg::showRgb()
{
    int rgb[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const int i = ScheduleLightItem::rowRecord(m_entries, m_light, k, m_scheduleNo);
        // Turns percent into 0 to 255: 50 gives 127, and a state above 100 is held at 255.
        if (i >= 0)
            rgb[k] = qBound(0, m_entries.at(i).state * 255 / 100, 255);
    }
    setDot(QColor(rgb[0], rgb[1], rgb[2]));
}

// Loads the controls from m_entries; call it after m_all, m_scheduleNo and m_entries are set. If
// no record is found, the time, days and enable box stay as the constructor left them.
void LightScheduleDlg::initDlgCtrl()
{
    const QString title = m_all ? tr("All") : QString::fromUtf8(m_light.light_remark);
    checkBoxEnable->setText(checkBoxEnable->fontMetrics().elidedText(title, Qt::ElideRight, 200));
    const int type = m_light.light_type;
    const int index = shownRecord();
    // Done before the early return below, so the dot also shows the other channels when the first
    // one has no record.
    if (!m_all && type == 2)
        showRgb();
    if (index < 0)
        return;
    // A copy, so slots that fire while the controls are being set cannot change the values still
    // to be shown.
    const schedule s = m_entries.at(index);
    // The top bit of action is the enable flag; the save button writes it back the same way.
    checkBoxEnable->setChecked(type == 6 || (s.action & 0x80));
    if (s.time_type == 2 || s.time_type == 3) {
        // The type has to be set before the relation, because a change of type runs
        // comboBoxChange, which puts the relation back to the first item. Types 2 and 3 become
        // items 1 and 2.
        comboBoxType->setCurrentIndex(s.time_type - 1);
        comboBoxRelation->setCurrentIndex(s.time_relation == 3 ? 2 : (s.time_relation == 2 ? 1 : 0));
    } else {
        comboBoxType->setCurrentIndex(0);
        // Setting an index that is already 0 sends no signal, so the slot is called directly to
        // bring the fields into the state for a clock time.
        comboBoxChange(0);
        comboBoxRelation->setCurrentIndex(0);
        comboBoxRelation->setEnabled(false);
    }
    const int minutes = ScheduleCodec::minutes(s);
    lineEditHour->setText(QString::number(minutes / 60));
    lineEditMinute->setText(QString::number(minutes % 60));
    showDays(checkBoxDays, s.week_days);
    // Type 2 falls through all the branches, as showRgb has already set its dot.
    if (m_all || (type != 1 && type != 2 && type != 6))
        showLevel(s.state);
    else if (type == 1)
        slider->setValue(s.state);
    else if (type == 6)
        setDot(hsl(s.hue, s.saturation, s.state));
}

// Serves both combo boxes and tells them apart by sender(). A direct call has no sender and is
// treated as a change of the time type.
void LightScheduleDlg::comboBoxChange(int index)
{
    if (index < 0)
        return;
    if (sender() == comboBoxRelation) {
        // With a clock time the fields must stay visible, so the relation counts only for sunrise
        // and sunset. Item 0 means exactly at that point and needs no offset, so the fields are
        // hidden; before and after show them.
        if (comboBoxType->currentIndex() > 0) {
            const bool show = index != 0;
            lineEditHour->setVisible(show);
            labelColon->setVisible(show);
            lineEditMinute->setVisible(show);
        }
        return;
    }
    // The time type (also when called directly).
    comboBoxRelation->setCurrentIndex(0);
    comboBoxRelation->setEnabled(index != 0);
    // For sunrise and sunset the relation has just gone back to "At Point", so there is no offset
    // to enter yet.
    const bool show = index == 0;
    lineEditHour->setVisible(show);
    labelColon->setVisible(show);
    lineEditMinute->setVisible(show);
}

// Holds the typed time within 23:59. Without a sender the pointer is null and matches neither
// field.
void LightScheduleDlg::textChanged(QString text)
{
    QtMaterialLineEdit* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    if (edit == lineEditHour && text.toInt() >= 24)
        edit->setText(tr("23"));
    else if (edit == lineEditMinute && text.toInt() >= 60)
        edit->setText(tr("59"));
}

void LightScheduleDlg::editingFinished()
{
    QtMaterialLineEdit* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    if (edit && edit->text().isEmpty())
        edit->setText("0");
}

void LightScheduleDlg::valueChanged(int value)
{
    // Here m_scheduleNo is used as a position in m_entries, so it is checked against the size
    // before the write.
    if (sender() != slider || m_scheduleNo < 0 || m_scheduleNo >= m_entries.size())
        return;
    m_entries[m_scheduleNo].state = static_cast<unsigned char>(qBound(0, value, 100));
}

// Handles presses on the on/off label and the colour dot. The event is passed on in every case, so
// the base class sees it too.
bool LightScheduleDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Needed where m_scheduleNo is used as an index. The branch for type 2 does without it,
        // because it finds its records through rowRecord.
        const bool inList = m_scheduleNo >= 0 && m_scheduleNo < m_entries.size();
        if (labelLevel && watched == labelLevel && inList) {
            schedule& s = m_entries[m_scheduleNo];
            // The switch knows only off and full: a state of 40 goes to 0 first, and the next
            // press gives 100.
            s.state = s.state != 0 ? 0 : 100;
            showLevel(s.state);
        } else if (labelDot && watched == labelDot && m_light.light_type == 2) {
            // The picker works on a copy; m_light changes only when a colour was chosen.
            light picked = m_light;
            if (colorPicker()(picked, nullptr)) {
                m_light = picked;
                for (int k = 0; k < 4; ++k) {
                    // The fourth channel is used only when its subnet number is above 0; the save
                    // button applies the same test.
                    if (k == 3 && m_light.subnet_id[3] <= 0)
                        continue;
                    const int i = ScheduleLightItem::rowRecord(m_entries, m_light, k, m_scheduleNo);
                    if (i >= 0)
                        m_entries[i].state = static_cast<unsigned char>(m_light.brightness[k]);
                }
                // Reads the new states back from m_entries. The fourth channel has no part in the
                // dot colour.
                showRgb();
            }
        } else if (labelDot && watched == labelDot && m_light.light_type == 6 && inList) {
            light picked = m_light;
            if (colorPicker()(picked, this)) {
                m_light = picked;
                schedule& s = m_entries[m_scheduleNo];
                // For type 6 the brightness array carries level, hue and saturation, not one level
                // per channel as for type 2, and all three go into a single record.
                s.state = static_cast<unsigned char>(m_light.brightness[0]);
                s.hue = static_cast<unsigned char>(m_light.brightness[1]);
                s.saturation = static_cast<unsigned char>(m_light.brightness[2]);
                setDot(hsl(s.hue, s.saturation, s.state));
            }
        }
    }
    return MyDialog::eventFilter(watched, event);
}

// Writes enable flag, time and days, then accepts. The levels are already in m_entries and are not
// touched here.
void LightScheduleDlg::pushButtonSave_clicked()
{
    const unsigned char days = checkedDays(checkBoxDays);
    // Checked before any record is written, so a refused save leaves them unchanged and the dialog
    // open.
    if (days == 0) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    // For sunrise and sunset this is the offset: 1 and 15 give 75 minutes before or after.
    const int minutes = lineEditHour->text().toInt() * 60 + lineEditMinute->text().toInt();
    // The reverse of initDlgCtrl: the stored values are one above the item index, so "Sunset" at
    // index 2 is stored as 3 and "Before" at index 1 as 2. The whole action byte is replaced, not
    // just its top bit.
    auto apply = [&](schedule& s) {
        s.action = checkBoxEnable->isChecked() ? 0x80 : 0x00;
        s.time_type = static_cast<unsigned char>(comboBoxType->currentIndex() + 1);
        s.time_relation = static_cast<unsigned char>(comboBoxRelation->currentIndex() + 1);
        ScheduleCodec::setMinutes(s, minutes);
        s.week_days = days;
    };
    if (!m_all && m_light.light_type == 2) {
        // The channels of one row must share time and days, or they would switch at different
        // moments. A channel without a record is skipped.
        for (int k = 0; k < 4; ++k) {
            if (k == 3 && m_light.subnet_id[3] <= 0)
                continue;
            const int i = ScheduleLightItem::rowRecord(m_entries, m_light, k, m_scheduleNo);
            if (i >= 0)
                apply(m_entries[i]);
        }
    } else if (m_scheduleNo >= 0 && m_scheduleNo < m_entries.size()) {
        apply(m_entries[m_scheduleNo]);
    }
    accept();
}

void LightScheduleDlg::paintEvent(QPaintEvent* event)
{
    // Painted first, because the translucent window has no background of its own.
    paintScheduleDlgBackground(this);
    MyDialog::paintEvent(event);
}
