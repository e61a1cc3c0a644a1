/*
 * Declares a dialog that edits one command record at a time out of a mood's list. The list, the
 * position in it and the working record are kept apart, so Prev, Next and Save have to keep the
 * three in step. Each of the four parameter rows has its own text field, list, label and hint,
 * while one slider and one time control serve the whole page. A row description says which of
 * these editors a row shows and which parameter byte it fills.
 */
#pragma once

#include <QList>
#include <QString>

#include "shell/MyDialog.h"
#include "store/Records.h"

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SetupPageForm;
class SliderCtrl;
class TimeCtrl;

// "Diy Command": the free commands of one mood, one at a time, with Prev, Next and Save.
class PageSettingRoomManagerMoodsDiyCommand : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerMoodsDiyCommand(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingRoomManagerMoodsDiyCommand() override;

    // What one parameter row shows.
    struct RowEditor
    {
        // Hidden comes first and is also the default, so a freshly made RowEditor shows nothing
        // until a kind is set.
        enum Kind { Hidden, Field, Wide, List, Pair, Slider, Time, Fixed };
        Kind kind = Hidden;
        // Kept apart from the row number, so a row can fill a byte other than its own: row 1 with
        // byte 2 fills prm3.
        int byte = 0;          // first parameter byte it fills (0 = prm1)
        int max = 255;         // Field, Wide
        QString table;         // List
        int policy = 0;        // List
        QString first, second; // Pair
        QString hint;          // hint text; for a slider a format with %d
        QString fixedText;     // Fixed
        bool hideLabel = false;
    };

    int getTypeIndex(QString item);
    int getPrm1Index(int policy, QString item);
    int getPrm2Index(int policy, QString item);
    int getPrm3Index(int policy, QString item);

    void updatelist();
    void setCommand();
    void loadDiyCommand();
    void init5thColumn();
    void init6thColumn();
    void init7thColumn();
    void init8thColumn();

    // The editor that parameter row (0 = Prm1) shows for the selected type and choices above it.
    RowEditor rowEditor(int row);

    int roomId() const { return room_id; }
    int moodId() const { return mood_id; }
    int position() const { return m_position; }
    bool isReadOnly() const { return m_readOnly; }
    const diyCommand& currentCommand() const { return m_command; }
    // Replaces the working record only. The list, the position and the widgets stay as they were.
    void setCurrentCommand(const diyCommand& command) { m_command = command; }
    const QList<diyCommand>& commands() const { return diyCommands; }

    QtMaterialLabel* commandNumberLabel() const { return labelCommandId; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialComboBox* typeSelector() const { return comboBoxType; }
    // The row indexes an array of four without a check, so it must be 0 to 3. The same holds for
    // the three getters below.
    QtMaterialLineEdit* prmEdit(int row) const { return lineEditPrm[row]; }
    QtMaterialComboBox* prmList(int row) const { return comboBoxPrm[row]; }
    QtMaterialLabel* prmLabel(int row) const { return labelPrm[row]; }
    QtMaterialLabel* prmHint(int row) const { return labelHint[row]; }
    SliderCtrl* slider() const { return sliderCtrl; }
    TimeCtrl* timeCtrl() const { return timeCtrlPrm3; }
    QtMaterialFlatButton* prevButton() const { return pushButtonPrev; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }
    QtMaterialFlatButton* nextButton() const { return pushButtonNext; }

public slots:
    void slotsPageEnter(QString moodId, QString roomId);
    void comboBoxChange(int index);
    void valueChanged(int value);
    void textChanged(QString text);
    void pushButtonPrev_clicked();
    void pushButtonNext_clicked();
    void pushButtonSave_clicked();

private:
    void initColumn(int row);
    void resetEditors(int commandNumber);
    bool isComplete();
    void storeCommand();
    void setReadOnly(bool readOnly);
    // The index pointer is optional and null by default, so the body must test it before writing
    // through it.
    int listValue(const QString& table, int policy, const QString& item, int* index = nullptr);
    int listIndex(const QString& table, int policy, const QString& item);

    int room_id = 0;
    int mood_id = 0;
    int m_position = 0;
    // The braces value-initialise the record, so its plain number members start at zero unless
    // diyCommand sets them itself.
    diyCommand m_command{};
    QList<diyCommand> diyCommands;
    bool m_readOnly = false;
    // One description per parameter row, all Hidden at first.
    RowEditor m_rows[4];

    // This pointer and the widget pointers below have no initial value. The constructor must set
    // them before a getter or slot uses them.
    QtMaterialLabel* labelCommandId;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialComboBox* comboBoxType;
    QtMaterialLabel* labelPrm[4];
    QtMaterialLineEdit* lineEditPrm[4];
    QtMaterialComboBox* comboBoxPrm[4];
    QtMaterialLabel* labelHint[4];
    SliderCtrl* sliderCtrl;
    TimeCtrl* timeCtrlPrm3;
    QtMaterialFlatButton* pushButtonPrev;
    QtMaterialFlatButton* pushButtonSave;
    QtMaterialFlatButton* pushButtonNext;
    SetupPageForm* ui;
};
