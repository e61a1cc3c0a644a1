/*
 * Edits the free commands of one mood, one command at a time, and writes the whole list back on
 * Save. m_command holds the bytes last loaded or stored, diyCommands the list, and m_position the
 * place in it. For the chosen type, rowEditor() decides which editor each of the four parameter
 * rows gets; initColumn() builds that row from m_command and notes it in m_rows, and setCommand()
 * later reads the widgets back through the same m_rows. A row may depend on the type and on the
 * rows above it, so rows are rebuilt from the top down. Prev, Next and Save first put the shown
 * command into the list.
 */
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVariant>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/DiyCommandStore.h"
#include "moods/FreeCommandCatalogue.h"
#include "setup/BusNumberField.h"
#include "setup/SetupPageForm.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "shell/TimeCtrl.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace {

// Tables behind the drop-down rows. A policy groups the rows of one list; within it [index] is the
// place in the list, item the text shown, and value the number stored in the command.
const QString kFntPrm1 = QStringLiteral("tbl_fnt_prm1");
const QString kComp2 = QStringLiteral("tbl_comp2_item");
const QString kComp3 = QStringLiteral("tbl_comp3_item");

// Type rows of the selector, by [index].
enum TypeRow {
    // rowEditor() compares these with the result of getTypeIndex(), so their order has to stay
    // that of the catalogue's type rows.
    InvalidSwitch = 0, SceneSwitch, SequenceSwitch, UniversalSwitch, SingleChannel, CurtainSwitch, SmsControl,
    PanelControl, BroadcastScene, BroadcastChannel, SecurityModule, AudioPlayer, UpbChannel, UpbScene, ModbusCoil,
    ModbusRegister, DimUp, DimDown, ZigbeeChannel
};

using Editor = PageSettingRoomManagerMoodsDiyCommand::RowEditor;

// A row without an editor: setCommand() skips it, so its byte stays as in an empty diyCommand.
// hideLabel matters for the second row, whose label initColumn() otherwise leaves visible; the
// third and fourth labels are hidden by the reset anyway.
Editor hidden(int byte, bool hideLabel = false)
{
    Editor e;
    e.kind = Editor::Hidden;
    e.byte = byte;
    e.hideLabel = hideLabel;
    return e;
}

// A number typed into the line edit. max is used twice: textChanged() cuts typed numbers down to
// it, and slotOf() passes it on to the codec.
Editor field(int byte, int max, const QString& hint = QString())
{
    Editor e;
    e.kind = Editor::Field;
    e.byte = byte;
    e.max = max;
    e.hint = hint;
    return e;
}

// Like field(), but for numbers that do not fit one byte, such as an address up to 9999. The row
// that follows must not claim the bytes this one fills.
Editor wide(int byte, int max, const QString& hint = QString())
{
    Editor e = field(byte, max, hint);
    e.kind = Editor::Wide;
    return e;
}

// A drop-down filled from the rows of one policy. The command stores the value column of the
// chosen item, not its position in the list.
Editor list(int byte, const QString& table, int policy, const QString& hint = QString())
{
    Editor e;
    e.kind = Editor::List;
    e.byte = byte;
    e.table = table;
    e.policy = policy;
    e.hint = hint;
    return e;
}

// A drop-down with two fixed entries, stored as 0 for first and 1 for second. setCommand() tells
// them apart by comparing the shown text with second, so the two texts must differ.
Editor pair(int byte, const QString& first, const QString& second, const QString& hint = QString())
{
    Editor e;
    e.kind = Editor::Pair;
    e.byte = byte;
    e.first = first;
    e.second = second;
    e.hint = hint;
    return e;
}

// The format must hold exactly one %d, as initColumn() passes it to asprintf with the slider's
// level: "(Intensity %%%d)" at 40 shows "(Intensity %40)". valueChanged() relies on the percent
// sign staying in the text.
Editor percentSlider(int byte, const QString& format)
{
    Editor e;
    e.kind = Editor::Slider;
    e.byte = byte;
    e.max = 100;
    e.hint = format;
    return e;
}

// The command stores seconds while the control shows mm:ss, so the limit is 59 * 60 + 59 = 3599,
// shown as 59:59.
Editor timeField(int byte)
{
    Editor e;
    e.kind = Editor::Time;
    e.byte = byte;
    e.max = 3599;
    e.hint = QStringLiteral("(Running Time(mm:ss))");
    return e;
}

Editor fixed(const QString& text)
{
    Editor e;
    e.kind = Editor::Fixed;
    e.fixedText = text;
    return e;
}

Editor offOn(int byte)
{
    return pair(byte, QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("(Switch Status)"));
}

// The byte after an air-conditioner operation ([index] in tbl_comp2_item policy 13).
Editor acOperationByte(int byte, int operation)
{
    // Operations outside 0 to 5 leave the byte without an editor. The caller passes the byte
    // because the value follows the operation at different places: byte 2 for functions 25 to 33,
    // byte 3 for function 37.
    switch (operation) {
    case 0: return offOn(byte);
    case 1: return list(byte, kComp2, 3, QStringLiteral("(Temperature)"));
    case 2: return list(byte, kComp2, 4, QStringLiteral("(FAN Speed)"));
    case 3: return list(byte, kComp2, 5, QStringLiteral("(Mode)"));
    case 4:
    case 5: return field(byte, 255);
    default: return hidden(byte);
    }
}

// The bytes an editor fills, for the codec.
FreeCommandSlot slotOf(const Editor& e)
{
    // The same slot serves decode() when a row is built and encode() when it is read back, so both
    // directions agree on bytes and limits. A list or hidden row sets only the byte and keeps the
    // other slot defaults.
    FreeCommandSlot slot;
    slot.byte = e.byte;
    switch (e.kind) {
    case Editor::Field: slot.max = e.max; break;
    case Editor::Wide: slot.kind = FreeCommandSlot::Wide; slot.max = e.max; break;
    case Editor::Time: slot.kind = FreeCommandSlot::Time; slot.max = e.max; break;
    case Editor::Fixed: slot.kind = FreeCommandSlot::Fixed255; break;
    case Editor::Pair: slot.max = 1; break;
    case Editor::Slider: slot.max = 100; break;
    case Editor::List:
    case Editor::Hidden: break;
    }
    return slot;
}

// Empty or unreadable text counts as 0, so a row left blank is stored as 0 and does not stop the
// save.
int number(const QLineEdit* edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

PageSettingRoomManagerMoodsDiyCommand::PageSettingRoomManagerMoodsDiyCommand(QString id, QString name,
                                                                             QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerMoodsDiyCommand"))
{
    ui->setupUi(this);

    labelCommandId = new QtMaterialLabel(tr("1"), this);
    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    makeBusNumberField(lineEditSubnetId);
    makeBusNumberField(lineEditDeviceId);
    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);

    const QString prmNames[4] = {tr("Prm1:"), tr("Prm2:"), tr("Prm3:"), tr("Prm4:")};
    for (int i = 0; i < 4; ++i) {
        labelPrm[i] = new QtMaterialLabel(prmNames[i], this);
        lineEditPrm[i] = new QtMaterialLineEdit(this);
        // whole numbers without a sign
        lineEditPrm[i]->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"),
                                                                     lineEditPrm[i]));
        comboBoxPrm[i] = new QtMaterialComboBox(this);
        comboBoxPrm[i]->setEditable(false);
        labelHint[i] = new QtMaterialLabel(this);
    }
    sliderCtrl = new SliderCtrl(this);
    sliderCtrl->setRange(0, 100);
    // A press sets the level under it, and a drag follows, rather than a step of one.
    sliderCtrl->slider()->setPageStepMode(false);
    // Created without a parent; setLayout() below makes the page its parent, and with that its
    // owner.
    timeCtrlPrm3 = new TimeCtrl();

    pushButtonPrev = new QtMaterialFlatButton(tr("Prev"), Material::RaisedPrimaryPreset, this);
    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonNext = new QtMaterialFlatButton(tr("Next"), Material::RaisedPrimaryPreset, this);

    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(new QtMaterialLabel(tr("Command ID:"), this), 0, 0);
    grid->addWidget(labelCommandId, 0, 1);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID:"), this), 1, 0);
    grid->addWidget(lineEditSubnetId, 1, 1);
    grid->addWidget(new QtMaterialLabel(tr("Device ID:"), this), 2, 0);
    grid->addWidget(lineEditDeviceId, 2, 1);
    grid->addWidget(new QtMaterialLabel(tr("Type:"), this), 3, 0);
    grid->addWidget(comboBoxType, 3, 1);
    // The line edit and the drop-down of a row share one grid cell, and the slider and the time
    // control are laid over the second and third rows below. initColumn() therefore hides them all
    // before it shows the one the row needs.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(labelPrm[i], 4 + i, 0);
        grid->addWidget(lineEditPrm[i], 4 + i, 1);
        grid->addWidget(comboBoxPrm[i], 4 + i, 1);
        grid->addWidget(labelHint[i], 4 + i, 2);
    }
    grid->addWidget(sliderCtrl, 5, 1);
    grid->addWidget(timeCtrlPrm3, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(pushButtonPrev);
    buttons->addWidget(pushButtonSave);
    buttons->addWidget(pushButtonNext);
    grid->addLayout(buttons, 8, 0, 1, 3);
    grid->setRowStretch(9, 1);
    setLayout(grid);

    // the types offered, filled before the selector is connected
    for (const FreeCommandType& type : FreeCommandCatalogue::offeredTypes())
        comboBoxType->addItem(QString::fromLatin1(type.item));

    // The starting state is two plain number rows and two hidden ones. The visible widgets and the
    // m_rows entries below have to describe the same state, since setCommand() reads by m_rows
    // alone.
    comboBoxPrm[0]->hide();
    comboBoxPrm[1]->hide();
    sliderCtrl->hide();
    for (int i = 2; i < 4; ++i) {
        labelPrm[i]->hide();
        lineEditPrm[i]->hide();
        comboBoxPrm[i]->hide();
        labelHint[i]->hide();
    }
    timeCtrlPrm3->hide();
    m_rows[0] = field(0, 255);
    m_rows[1] = field(1, 255);
    m_rows[2] = hidden(2);
    m_rows[3] = hidden(3);

    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditPrm[0], lineEditPrm[1],
                                     lineEditPrm[2], lineEditPrm[3]})
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerMoodsDiyCommand::textChanged);
    // The fourth drop-down is left out because no row depends on it.
    for (QtMaterialComboBox* box : {comboBoxType, comboBoxPrm[0], comboBoxPrm[1], comboBoxPrm[2]})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PageSettingRoomManagerMoodsDiyCommand::comboBoxChange);
    connect(sliderCtrl, &SliderCtrl::valueChanged, this, &PageSettingRoomManagerMoodsDiyCommand::valueChanged);
    connect(pushButtonPrev, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsDiyCommand::pushButtonPrev_clicked);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsDiyCommand::pushButtonSave_clicked);
    connect(pushButtonNext, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerMoodsDiyCommand::pushButtonNext_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerMoodsDiyCommand::slotsPageEnter);
}

PageSettingRoomManagerMoodsDiyCommand::~PageSettingRoomManagerMoodsDiyCommand()
{
    delete ui;
}

// ---- lookups ---------------------------------------------------------------------------------

int PageSettingRoomManagerMoodsDiyCommand::listIndex(const QString& table, int policy, const QString& item)
{
    // The table name is put into the text because SQL cannot bind identifiers, while policy and
    // item are bound. [index] is in brackets because INDEX is an SQL keyword.
    return getValueFromDb(QString("select [index] from %1 where policy=? and item=?").arg(table), {policy, item},
                          "index");
}

// Returns the number to store for an item, or -1 when the policy has no such item. *index is
// written only when a row is found, so the caller should set it beforehand.
int PageSettingRoomManagerMoodsDiyCommand::listValue(const QString& table, int policy, const QString& item,
                                                     int* index)
{
    QSqlQuery query = gl_sqlite3db.execQuery(
        QString("select [index],value from %1 where policy=? and item=?").arg(table), {policy, item});
    int value = -1;
    if (query.isActive() && query.next()) {
        value = query.value("value").toInt();
        if (index)
            *index = query.value("index").toInt();
    }
    query.finish();
    return value;
}

int PageSettingRoomManagerMoodsDiyCommand::getTypeIndex(QString item)
{
    return FreeCommandCatalogue::typeIndexOfItem(item);
}

int PageSettingRoomManagerMoodsDiyCommand::getPrm1Index(int policy, QString item)
{
    return listIndex(kFntPrm1, policy, item);
}

int PageSettingRoomManagerMoodsDiyCommand::getPrm2Index(int policy, QString item)
{
    return listIndex(kComp2, policy, item);
}

int PageSettingRoomManagerMoodsDiyCommand::getPrm3Index(int policy, QString item)
{
    return listIndex(kComp3, policy, item);
}

// ---- the editors of the parameter rows ------------------------------------------------------

PageSettingRoomManagerMoodsDiyCommand::RowEditor PageSettingRoomManagerMoodsDiyCommand::rowEditor(int row)
{
    // The choice rests on the texts now shown in the drop-downs: the second row looks at text1,
    // the third also at text2, the fourth also at text3. A row may be asked for only after the
    // rows above it are filled, otherwise it is chosen from a stale or empty text.
    const int type = getTypeIndex(comboBoxType->currentText());
    const QString text1 = comboBoxPrm[0]->currentText();
    const QString text2 = comboBoxPrm[1]->currentText();
    const QString text3 = comboBoxPrm[2]->currentText();

    if (row == 0) {
        switch (type) {
        case SceneSwitch:
        case SequenceSwitch: return field(0, 48, tr("(Area NO.)"));
        case UniversalSwitch:
        // Both types name a switch, but a curtain number stops at 99 where a universal switch goes
        // up to 255.
        case CurtainSwitch: return field(0, type == CurtainSwitch ? 99 : 255, tr("(Switch NO.)"));
        case SingleChannel: return field(0, 240, tr("(Channel NO.)"));
        case SmsControl: return list(0, kFntPrm1, 1);
        case PanelControl: return list(0, kFntPrm1, 2);
        case BroadcastScene: return fixed(tr("All Areas"));
        case BroadcastChannel: return fixed(tr("All Channels"));
        case SecurityModule: return field(0, 255, tr("(Area NO.)"));
        case AudioPlayer: return list(0, kFntPrm1, 3);
        case UpbChannel: return field(0, 250, tr("(UID)"));
        case UpbScene: return field(0, 250, tr("(Scene ID)"));
        case ModbusCoil:
        case ModbusRegister: return wide(0, 9999, tr("(Address NO.)"));
        case DimUp:
        case DimDown:
        case ZigbeeChannel: return field(0, 255, tr("(Channel NO.)"));
        default: return field(0, 255);
        }
    }

    if (row == 1) {
        switch (type) {
        case SceneSwitch:
        case BroadcastScene: return field(1, 255, tr("(Scene NO.)"));
        case SequenceSwitch: return field(1, 99, tr("(Sequene NO.)"));
        case UniversalSwitch: return list(1, kComp2, 1, tr("(Switch Status)"));
        case SingleChannel:
        case BroadcastChannel: return percentSlider(1, tr("(Intensity %%%d)"));
        case CurtainSwitch: return list(1, kComp2, 2, tr("(Switch Status)"));
        case SmsControl: return field(1, 24, tr("(NO.)"));
        case SecurityModule: return list(1, kComp2, 7);
        case UpbChannel: return field(1, 255, tr("(Channel NO.)"));
        case UpbScene: return pair(1, tr("Scene"), tr("Go To Level"));
        // The Modbus address of the first row starts at byte 0 and does not fit in one byte, so
        // the second row writes from byte 2 on. Row number and byte number differ here, which is
        // why each editor carries its own byte.
        case ModbusCoil: return offOn(2);
        case ModbusRegister: return wide(2, 65535);
        case DimUp:
        case DimDown: return percentSlider(1, tr("(Percent %%%d)"));
        case ZigbeeChannel: return field(1, 255, tr("(Level)"));
        case PanelControl: {
            // The panel function is the [index] of the chosen item within policy 2, not its stored
            // value, so reordering that list in the table would change which editors appear.
            const int function = getPrm1Index(2, text1);
            switch (function) {
            case 0: return hidden(1, true);
            case 1: case 2: case 3: case 11: case 12: case 13: case 20: return offOn(1);
            case 4: case 7: case 8: case 19: case 23: case 24: return field(1, 255, tr("°C(Temperature)"));
            case 5: return list(1, kComp2, 4, tr("(FAN Speed)"));
            case 6: return list(1, kComp2, 5, tr("(Mode)"));
            case 9: case 10: return field(1, 5);
            case 14: return percentSlider(1, tr("(Intensity %%%d)"));
            case 15: case 16: case 17: case 18: return field(1, 255);
            case 21: return list(1, kComp2, 6);
            case 22: return field(1, 30);
            case 37: return field(1, 255, tr("(AC NO.)"));
            case 38: return field(1, 255, tr("(FH NO.)"));
            default:
                // For functions 25 to 36 this row picks an operation, and the third row then
                // offers the value that belongs to it: policy 13 for 25 to 33, policy 14 for 34 to
                // 36.
                if (function >= 25 && function <= 33)
                    return list(1, kComp2, 13);
                if (function >= 34 && function <= 36)
                    return list(1, kComp2, 14);
                return hidden(1);
            }
        }
        case AudioPlayer:
            switch (getPrm1Index(3, text1)) {
            case 0: return list(1, kComp2, 8);
            case 1: return list(1, kComp2, 9);
            case 2: return list(1, kComp2, 10);
            case 3: return list(1, kComp2, 11);
            case 4: return list(1, kComp2, 12);
            case 5: return field(1, 255);
            default: return hidden(1);
            }
        default: return field(1, 255);
        }
    }

    if (row == 2) {
        switch (type) {
        case UniversalSwitch: return field(2, 60, tr("(Second)"));
        case SingleChannel:
        case BroadcastChannel: return timeField(2);
        case UpbChannel: return field(2, 100, tr("(Level)"));
        case UpbScene:
            // Compared with the same translated text that the second row gave its pair, so the two
            // strings must be changed together. "Scene" leads to a choice of Deactivate or
            // Activate, the other entry to a level from 0 to 100.
            if (text2 == tr("Scene"))
                return pair(2, tr("Deactivate"), tr("Activate"));
            return field(2, 100, tr("(Level)"));
        case ZigbeeChannel: return field(2, 255, tr("(Hue)"));
        case PanelControl: {
            const int function = getPrm1Index(2, text1);
            if (function >= 15 && function <= 18)
                return pair(2, tr("Invalid"), tr("Valid"));
            if (function >= 25 && function <= 33)
                return acOperationByte(2, getPrm2Index(13, text2));
            if (function >= 34 && function <= 36) {
                switch (getPrm2Index(14, text2)) {
                case 0: return offOn(2);
                case 1: return list(2, kComp2, 3, tr("(Temperature)"));
                default: return hidden(2);
                }
            }
            // Functions 37 and 38 take a unit number in the second row, so operation and value
            // each move one row down: the operation is chosen here and its value in the fourth
            // row.
            if (function == 37)
                return list(2, kComp2, 13);
            if (function == 38)
                return list(2, kComp2, 15);
            return hidden(2);
        }
        case AudioPlayer:
            switch (getPrm1Index(3, text1)) {
            case 0:
            case 3: return field(2, 255, tr("(ZONE NO.)"));
            case 2: {
                const int choice = getPrm2Index(10, text2);
                // Only the third and sixth entries of this list (index 2 and 5) take a number; the
                // others end the command here.
                return choice == 2 || choice == 5 ? field(2, 255) : hidden(2);
            }
            case 4:
                switch (getPrm2Index(12, text2)) {
                case 0: return list(2, kComp3, 3);
                case 1:
                case 2: return list(2, kComp3, 2);
                default: return hidden(2);
                }
            // The number can exceed one byte, and the fourth row stays hidden for this function,
            // so nothing else writes behind it.
            case 5: return wide(2, 999);
            default: return hidden(2);
            }
        default: return hidden(2);
        }
    }

    switch (type) {
    case UpbChannel:
    case UpbScene: return field(3, 15, tr("(Fade)"));
    case ZigbeeChannel: return field(3, 255, tr("(Time)"));
    case PanelControl: {
        const int function = getPrm1Index(2, text1);
        // Same operations as for functions 25 to 33, read from the third drop-down and with the
        // value in byte 3 instead of byte 2.
        if (function == 37)
            return acOperationByte(3, getPrm2Index(13, text3));
        if (function == 38) {
            switch (getPrm2Index(15, text3)) {
            case 0: return offOn(3);
            case 1: return list(3, kComp2, 3, tr("(Temperature)"));
            case 2:
            case 3: return field(3, 255);
            default: return hidden(3);
            }
        }
        return hidden(3);
    }
    case AudioPlayer:
        if (getPrm1Index(3, text1) == 4 && getPrm2Index(12, text2) == 0) {
            const int volume = getPrm3Index(3, text3);
            // The items come in groups of four, of which the last two need a further choice: index
            // 2, 6 or 10 leaves 2 and takes policy 4, index 3, 7 or 11 leaves 3 and takes policy
            // 5. Remainders 0 and 1, and a negative index for an item not found, fall through to
            // no editor.
            if (volume % 4 == 2)
                return list(3, kComp3, 4);
            if (volume % 4 == 3)
                return list(3, kComp3, 5);
        }
        return hidden(3);
    default: return hidden(3);
    }
}

void PageSettingRoomManagerMoodsDiyCommand::init5thColumn()
{
    initColumn(0);
}

void PageSettingRoomManagerMoodsDiyCommand::init6thColumn()
{
    initColumn(1);
}

void PageSettingRoomManagerMoodsDiyCommand::init7thColumn()
{
    initColumn(2);
}

void PageSettingRoomManagerMoodsDiyCommand::init8thColumn()
{
    initColumn(3);
}

void PageSettingRoomManagerMoodsDiyCommand::initColumn(int row)
{
    QtMaterialLineEdit* edit = lineEditPrm[row];
    QtMaterialComboBox* box = comboBoxPrm[row];

    // reset the row
    m_rows[row] = hidden(row);
    edit->setText(QString());
    edit->hide();
    edit->setEnabled(true);
    {
        // Clearing and filling the box changes its current index. Without the blocker
        // comboBoxChange() would rebuild the rows below from a half-filled box; the callers
        // rebuild those rows themselves afterwards.
        const QSignalBlocker blocker(box);
        box->clear();
    }
    box->hide();
    if (row == 1) {
        sliderCtrl->setValue(0);
        sliderCtrl->hide();
    }
    if (row == 2) {
        timeCtrlPrm3->setText(QString());
        timeCtrlPrm3->hide();
    }
    labelHint[row]->setText(QString());
    if (row >= 2) {
        labelHint[row]->hide();
        labelPrm[row]->hide();
    }
    // Panel function 0 hides this label, so it has to come back when another function or type is
    // chosen.
    if (row == 1)
        labelPrm[1]->show();

    const RowEditor e = rowEditor(row);
    // Must be set before any text goes into the line edit, because textChanged() caps by m_rows.
    // Were the row still marked hidden, the cap would be 255 and a stored wide value of 1000 would
    // be shown, and later saved, as 255.
    m_rows[row] = e;
    // The value comes from m_command, not from what the row showed before. Typed input reaches
    // m_command only through setCommand(), so rebuilding a row drops what was typed there and
    // reads the last loaded or stored bytes through the new slot.
    const int shown = FreeCommandCatalogue::decode(m_command, slotOf(e));
    QWidget* editor = nullptr;
    QString hint = e.hint;
    switch (e.kind) {
    case RowEditor::Hidden:
        if (e.hideLabel)
            labelPrm[row]->hide();
        return;
    case RowEditor::Field:
    case RowEditor::Wide:
        edit->setText(QString::number(shown));
        editor = edit;
        break;
    case RowEditor::Fixed:
        edit->setText(e.fixedText);
        edit->setEnabled(false);
        editor = edit;
        break;
    case RowEditor::List: {
        const QSignalBlocker blocker(box);
        QSqlQuery items = gl_sqlite3db.execQuery(
            QString("select item from %1 where policy=? order by [index] asc").arg(e.table), {e.policy});
        while (items.isActive() && items.next())
            box->addItem(items.value("item").toString());
        items.finish();
        // Reverse of what setCommand() does: from the stored value back to the item's place. The
        // [index] is used directly as the position in the box, so the indexes of a policy must run
        // from 0 without gaps; with rows 0, 1 and 3 the last item would sit at position 2 and not
        // be found.
        const int index = getValueFromDb(QString("select [index] from %1 where policy=? and value=?").arg(e.table),
                                         {e.policy, shown}, "index");
        // A stored value that matches no item selects the first entry, and that entry is what the
        // next store writes.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
        editor = box;
        break;
    }
    case RowEditor::Pair: {
        const QSignalBlocker blocker(box);
        box->addItem(e.first);
        box->addItem(e.second);
        // Every value other than 0 shows the second entry and is written back as 1.
        box->setCurrentIndex(shown != 0 ? 1 : 0);
        editor = box;
        break;
    }
    case RowEditor::Slider:
        sliderCtrl->setValue(shown);
        // The level is read back from the control so that the hint agrees with what the slider
        // really shows. The hint label is still empty at this point, so the valueChanged() call
        // caused by setValue() changes nothing.
        hint = QString::asprintf(e.hint.toUtf8().constData(), sliderCtrl->value());
        editor = sliderCtrl;
        break;
    case RowEditor::Time:
        timeCtrlPrm3->setText(FreeCommandCatalogue::timeText(shown));
        editor = timeCtrlPrm3;
        break;
    }
    labelHint[row]->setText(hint);
    labelHint[row]->show();
    labelPrm[row]->show();
    if (editor)
        editor->show();
}

// ---- record <-> editors ----------------------------------------------------------------------

void PageSettingRoomManagerMoodsDiyCommand::setCommand()
{
    if (m_readOnly)
        return; // a command of a type the editor does not offer is kept as it was loaded
    const int commandId = labelCommandId->text().toInt();
    // Starts from an empty record so that bytes whose rows are now hidden do not keep values from
    // the type chosen before. The number is read from the label first because the record loses it
    // here.
    m_command = diyCommand{};
    m_command.command_id = commandId;
    m_command.command_type = static_cast<uint8_t>(FreeCommandCatalogue::typeValueOfItem(comboBoxType->currentText()));
    m_command.subnet_id = static_cast<uint8_t>(busNumber(lineEditSubnetId) & 0xFF);
    m_command.device_id = static_cast<uint8_t>(busNumber(lineEditDeviceId) & 0xFF);

    for (int row = 0; row < 4; ++row) {
        const RowEditor& e = m_rows[row];
        int n = 0;
        switch (e.kind) {
        case RowEditor::Hidden: continue;
        case RowEditor::Field:
        case RowEditor::Wide: n = number(lineEditPrm[row]); break;
        // The number stays 0 for a fixed row; the slot's own kind tells the codec that this is a
        // fixed entry.
        case RowEditor::Fixed: break;
        case RowEditor::Pair: n = comboBoxPrm[row]->currentText() == e.second ? 1 : 0; break;
        case RowEditor::Slider: n = sliderCtrl->value(); break;
        case RowEditor::Time: n = FreeCommandCatalogue::timeSeconds(timeCtrlPrm3->getText()); break;
        case RowEditor::List: {
            // Looks the item up by its text and stores its value; initColumn() makes the opposite
            // step when the command is shown again.
            const int value = listValue(e.table, e.policy, comboBoxPrm[row]->currentText());
            FreeCommandCatalogue::encode(m_command, slotOf(e), value < 0 ? 0 : value);
            // an operation or volume item that decides the next byte and has no row ends the command
            const bool decides = (e.table == kComp2 && e.policy >= 13) || (e.table == kComp3 && e.policy == 3);
            // Leaves the function before the later rows are encoded: their editors were chosen by
            // this item, so without it their numbers have no meaning and the bytes stay empty.
            if (value < 0 && decides)
                return;
            continue;
        }
        }
        FreeCommandCatalogue::encode(m_command, slotOf(e), n);
    }
}

void PageSettingRoomManagerMoodsDiyCommand::loadDiyCommand()
{
    labelCommandId->setText(QString::number(m_command.command_id));
    lineEditSubnetId->setText(QString::number(m_command.subnet_id));
    lineEditDeviceId->setText(QString::number(m_command.device_id));

    // A negative row means the editor cannot offer this type. The command is then only displayed,
    // and setCommand() leaves its bytes alone when the user pages on or saves.
    const int typeRow = FreeCommandCatalogue::typeIndexOf(m_command);
    if (typeRow < 0) {
        setReadOnly(true);
        return;
    }
    setReadOnly(false);
    {
        const QSignalBlocker blocker(comboBoxType);
        // Looked up by text because the box lists only the offered types, so its positions need
        // not equal the catalogue rows. Signals are blocked since the four calls below rebuild
        // every row anyway, in the order they depend on each other.
        const int entry = comboBoxType->findText(QString::fromLatin1(freeCommandTypes().at(typeRow).item));
        comboBoxType->setCurrentIndex(entry < 0 ? 0 : entry);
    }
    init5thColumn();
    init6thColumn();
    init7thColumn();
    init8thColumn();
}

void PageSettingRoomManagerMoodsDiyCommand::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Only the address and type widgets are switched here. The parameter edits are disabled
    // further down and enabled again by initColumn() or resetEditors().
    lineEditSubnetId->setEnabled(!readOnly);
    lineEditDeviceId->setEnabled(!readOnly);
    comboBoxType->setEnabled(!readOnly);
    if (!readOnly) {
        comboBoxType->setPlaceholderText(QString());
        return;
    }
    // shown as stored: the type's name and the four bytes, nothing to edit
    QString typeName = FreeCommandCatalogue::typeItemOf(m_command.command_type);
    if (typeName.isEmpty())
        typeName = QString::number(m_command.command_type);
    {
        const QSignalBlocker blocker(comboBoxType);
        comboBoxType->setPlaceholderText(typeName);
        // The placeholder shows only while no entry is selected, hence the index -1; the blocker
        // keeps this from reaching comboBoxChange().
        comboBoxType->setCurrentIndex(-1);
    }
    sliderCtrl->hide();
    timeCtrlPrm3->hide();
    for (int row = 0; row < 4; ++row) {
        // Each row becomes a plain one-byte field, so decode() yields the four stored bytes as
        // they are, without the meaning a known type would give them.
        m_rows[row] = field(row, 255);
        const QSignalBlocker blocker(comboBoxPrm[row]);
        comboBoxPrm[row]->clear();
        comboBoxPrm[row]->hide();
        lineEditPrm[row]->setText(QString::number(FreeCommandCatalogue::decode(m_command, slotOf(m_rows[row]))));
        lineEditPrm[row]->setEnabled(false);
        lineEditPrm[row]->show();
        labelPrm[row]->show();
        labelHint[row]->setText(QString());
    }
}

// ---- slots -----------------------------------------------------------------------------------

void PageSettingRoomManagerMoodsDiyCommand::resetEditors(int commandNumber)
{
    labelCommandId->setText(QString::number(commandNumber));
    lineEditSubnetId->setText(QString());
    lineEditDeviceId->setText(QString());
    if (m_readOnly) {
        setReadOnly(false);
        for (QtMaterialLineEdit* edit : lineEditPrm)
            edit->setEnabled(true);
    }
    // The rebuild reads m_command, so both callers empty it before they come here; otherwise the
    // blank form would be filled from the previous command.
    comboBoxType->setCurrentIndex(0); // rebuilds the rows when the entry changes
    for (int row = 0; row < 4; ++row) {
        lineEditPrm[row]->setText(QString());
        const QSignalBlocker blocker(comboBoxPrm[row]);
        comboBoxPrm[row]->clear();
        labelHint[row]->setText(QString());
    }
    sliderCtrl->setValue(0);
    labelHint[1]->setText(QString());
}

void PageSettingRoomManagerMoodsDiyCommand::slotsPageEnter(QString moodId, QString roomId)
{
    // The signal comes from the shared socket object and reaches this page even while another one
    // is open; without the test a hidden editor would take over ids not meant for it.
    if (!isVisible())
        return;
    m_position = 0;
    m_command = diyCommand{};
    mood_id = moodId.toInt();
    room_id = roomId.toInt();
    diyCommands.clear();
    // Shows a blank command 1 first, which is what stays on the page when the mood has no commands
    // yet.
    resetEditors(1);
    updatelist();
    if (!diyCommands.isEmpty()) {
        m_command = diyCommands.first();
        loadDiyCommand();
    }
}

void PageSettingRoomManagerMoodsDiyCommand::updatelist()
{
    loadDiyCommands(diyCommands, mood_id, room_id);
}

void PageSettingRoomManagerMoodsDiyCommand::comboBoxChange(int index)
{
    if (index < 0)
        return;
    const QObject* from = sender();
    // The first row to rebuild is the one after the box that changed; the type box affects all
    // four. The starting value 4 means an unknown sender rebuilds nothing.
    int first = 4;
    if (from == comboBoxType)
        first = 0;
    else if (from == comboBoxPrm[0])
        first = 1;
    else if (from == comboBoxPrm[1])
        first = 2;
    else if (from == comboBoxPrm[2])
        first = 3;
    // Goes downwards because every row reads the boxes above it. initColumn() blocks the signals
    // of the boxes it fills, so this slot is not entered again from here.
    for (int row = first; row < 4; ++row)
        initColumn(row);
}

void PageSettingRoomManagerMoodsDiyCommand::valueChanged(int value)
{
    if (sender() != sliderCtrl)
        return;
    // Keeps the text up to the percent sign and replaces the rest: "(Intensity %0)" at level 35
    // becomes "(Intensity %35)". A hint without the sign, as during a reset, is left alone.
    const QString hint = labelHint[1]->text();
    const int percent = hint.indexOf('%');
    if (percent < 0)
        return;
    labelHint[1]->setText(hint.left(percent) + "%" + QString::number(value) + ")");
}

void PageSettingRoomManagerMoodsDiyCommand::textChanged(QString text)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    if (edit == lineEditSubnetId || edit == lineEditDeviceId) {
        capBusNumber(edit, text);
        return;
    }
    for (int row = 0; row < 4; ++row) {
        if (edit != lineEditPrm[row])
            continue;
        const RowEditor& e = m_rows[row];
        // Validation lets up to five digits through, so the row's own limit is applied here: 300
        // typed into a channel row with limit 240 turns into 240. Rows of other kinds use 255.
        const int max = (e.kind == RowEditor::Field || e.kind == RowEditor::Wide) ? e.max : 255;
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Setting the text calls this slot once more, and it ends there because the number now
        // equals the limit. Empty or fixed text fails the conversion and is not touched.
        if (ok && n > max)
            edit->setText(QString::number(max));
    }
}

bool PageSettingRoomManagerMoodsDiyCommand::isComplete()
{
    // An address of 0 counts as not filled in. A read-only command passes as it is, since the user
    // could not correct its address.
    if (m_readOnly || (busNumber(lineEditSubnetId) != 0 && busNumber(lineEditDeviceId) != 0))
        return true;
    emit gl_socket.signalsInformation(tr("Please input the complete content!"));
    return false;
}

void PageSettingRoomManagerMoodsDiyCommand::storeCommand()
{
    setCommand();
    // Matches by command number, not by m_position, so a command that was shown before is replaced
    // in its place and a new number is added at the end.
    for (diyCommand& c : diyCommands) {
        if (c.command_id == m_command.command_id) {
            c = m_command;
            return;
        }
    }
    diyCommands.append(m_command);
}

void PageSettingRoomManagerMoodsDiyCommand::pushButtonPrev_clicked()
{
    if (!isComplete())
        return;
    if (m_position == 0) {
        emit gl_socket.signalsInformation(tr("End!"));
        return;
    }
    // Stores before the position moves, so going back from a newly filled command keeps it in the
    // list. On the first command the function has already returned and nothing is stored.
    storeCommand();
    --m_position;
    m_command = diyCommands.value(m_position);
    loadDiyCommand();
}

void PageSettingRoomManagerMoodsDiyCommand::pushButtonNext_clicked()
{
    if (!isComplete())
        return;
    storeCommand();
    ++m_position;
    // Still inside the list: show the next command. Otherwise a blank one follows, numbered one
    // above the one shown: with commands 1 and 2, Next on the second stores it, moves to position
    // 2, which equals the size, and opens command 3. That one joins the list only when it is
    // stored itself.
    if (m_position < diyCommands.size()) {
        m_command = diyCommands.at(m_position);
        loadDiyCommand();
        return;
    }
    const int shown = labelCommandId->text().toInt();
    m_command = diyCommand{};
    resetEditors(shown + 1);
}

void PageSettingRoomManagerMoodsDiyCommand::pushButtonSave_clicked()
{
    if (!isComplete())
        return;
    storeCommand();
    // Writes the complete list of the mood, including commands edited earlier through Prev and
    // Next, which until now were only in memory. If that fails the page stays open with the list
    // intact, so the user can try again.
    if (!rewriteDiyCommands(diyCommands, mood_id, room_id)) {
        emit gl_socket.signalsInformation(tr("Failed to save the commands!"));
        return;
    }
    // The target page gets mood and room joined by a dash, so mood 4 in room 2 is passed as "4-2".
    emit gl_socket.signalsPageIdChanged(tr("Moods Information"), tr("Moods Information"),
                                        QString::asprintf("%d-%d", mood_id, room_id), "0");
}
