#pragma once

#include "shell/MyDialog.h"

#include <QList>
#include <QStringList>

class ProjectSettingItem;
class QGridLayout;
class QtMaterialCanvas;
class QtMaterialFlatButton;
class QtMaterialGroupBox;

// The "Project Setting" page: every project of the project list, one row each, with add,
// upload and download, the information page of a project and deletion of other projects.
class PageSettingProject : public MyDialog
{
    Q_OBJECT

public:
    PageSettingProject(QString id, QString name, QWidget* parent);

    QList<ProjectSettingItem*> rows() const;
    // Names of the ticked rows, in row order.
    QStringList checkedProjects() const;

    QtMaterialFlatButton* addButton() const { return pushButtonAddProject; }
    QtMaterialFlatButton* uploadButton() const { return pushButtonUpload; }
    QtMaterialFlatButton* downloadButton() const { return pushButtonDownload; }

public slots:
    void updatelist();

private slots:
    void slotsPageEnter();
    void pushButtonAddProject_clicked();
    void pushButtonUpload_clicked();
    void pushButtonDownload_clicked();
    void slotsProjectEdit(QString projectName);
    void slotsProjectDelete(QString projectName);

private:
    QtMaterialFlatButton* pushButtonAddProject;
    QtMaterialFlatButton* pushButtonUpload;
    QtMaterialFlatButton* pushButtonDownload;
    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QGridLayout* listLayout = nullptr;
};
