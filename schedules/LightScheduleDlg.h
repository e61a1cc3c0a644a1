#pragma once

#include <QList>
#include <functional>

#include "shell/MyDialog.h"
#include "store/Records.h"

class ColorLabel;
class LightSliderCtrl;
class QtMaterialCheckBox;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Edits one light schedule entry: enable flag, time (fixed, or around sunrise or sunset),
// week days and the level or colour the light type needs.
class LightScheduleDlg : public MyDialog
{
    Q_OBJECT
public:
    LightScheduleDlg(light _light, QWidget* parent);
    ~LightScheduleDlg() override;

    void initDlgCtrl();
    int exec() override;

    QList<schedule> m_entries;
    int m_scheduleNo = 0;
    bool m_all = false;
    light m_light;

    // Test seam: when set, exec() runs this instead of the modal loop.
    static void setExecHook(std::function<int(LightScheduleDlg&)> hook);
    // Test seam: the colour picker run on a press of a colour dot (ColorSelectDlg unless set);
    // changes the light's brightness values and returns true when accepted.
    using ColorPicker = std::function<bool(light& l, QWidget* parent)>;
    static void setColorPicker(ColorPicker picker);

    QtMaterialCheckBox* enableBox() const { return checkBoxEnable; }
    QtMaterialComboBox* timeTypeBox() const { return comboBoxType; }
    QtMaterialComboBox* relationBox() const { return comboBoxRelation; }
    QtMaterialLineEdit* hourEdit() const { return lineEditHour; }
    QtMaterialLineEdit* minuteEdit() const { return lineEditMinute; }
    QtMaterialCheckBox* dayBox(int bit) const; // bit 0 Sunday .. 6 Saturday
    QtMaterialLabel* levelLabel() const { return labelLevel; }
    ColorLabel* colorDot() const { return labelDot; }
    LightSliderCtrl* levelSlider() const { return slider; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }
    QColor dotColor() const { return m_dotColor; }
    bool timeFieldsShown() const;

public slots:
    void textChanged(QString text);
    void editingFinished();
    void comboBoxChange(int index);
    void valueChanged(int value);
    void pushButtonSave_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int shownRecord() const;
    void setDot(const QColor& color);
    void showLevel(int level);
    void showRgb();

    QtMaterialIconButton* pushButtonClose;
    QtMaterialCheckBox* checkBoxEnable;
    QtMaterialComboBox* comboBoxType;
    QtMaterialComboBox* comboBoxRelation;
    QtMaterialLineEdit* lineEditHour;
    QtMaterialLabel* labelColon;
    QtMaterialLineEdit* lineEditMinute;
    QtMaterialCheckBox* checkBoxDays[7]; // MON .. SUN as shown
    QtMaterialLabel* labelLevel = nullptr;
    LightSliderCtrl* slider = nullptr;
    ColorLabel* labelDot = nullptr;
    QtMaterialFlatButton* pushButtonSave;
    QtMaterialFlatButton* pushButtonCancel;
    QColor m_dotColor;
};
