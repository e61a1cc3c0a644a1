#pragma once

#include "shell/DynamicWidget.h"

class QtMaterialCheckBox;
class QtMaterialIconButton;
class QtMaterialLabel;

// A project row of the project list page: check box, name, and a delete icon unless current.
class ProjectSettingItem : public DynamicWidget
{
    Q_OBJECT

public:
    ProjectSettingItem(QString const& projectName, bool current, QWidget* parent);

    QString getProjectName() const;
    bool getProjectState() const;
    QtMaterialIconButton* deleteButton() const { return m_delete; }
    QtMaterialCheckBox* checkBox() const { return m_check; }

signals:
    void signalsProjectEdit(QString projectName);
    void signalsProjectDelete(QString projectName);

private slots:
    void slotsPressed();
    void slotsDelete();

private:
    QtMaterialCheckBox* m_check;
    QtMaterialLabel* m_name;
    QtMaterialIconButton* m_delete = nullptr;
};
