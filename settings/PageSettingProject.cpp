/*
 * Shows the list of projects as rows in a scrollable panel and starts adding, uploading,
 * downloading, editing and deleting them. Rows are built from the project list on disk by
 * updatelist, which runs when the page is entered while visible, and again after an add, a
 * download or a delete. The rows themselves hold the ticks, so checkedProjects reads the upload
 * selection straight from the widgets. Row signals carry just the project name, and messages and
 * page changes leave through gl_socket.
 */
#include "settings/PageSettingProject.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialTheme.h"
#include "settings/ProjectAddDlg.h"
#include "settings/ProjectDownloadDlg.h"
#include "settings/ProjectUploadDlg.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSettingItem.h"
#include "store/FileHelpers.h"
#include "store/ProjectList.h"

#include <QGridLayout>

PageSettingProject::PageSettingProject(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    pushButtonAddProject = new QtMaterialFlatButton(QtMaterialTheme::icon("content", "add"), tr("Add Project"),
                                                    Material::RaisedPrimaryPreset, this);
    pushButtonUpload = new QtMaterialFlatButton(QtMaterialTheme::icon("file", "cloud_upload"), tr("Upload"),
                                                Material::RaisedPrimaryPreset, this);
    pushButtonDownload = new QtMaterialFlatButton(QtMaterialTheme::icon("file", "cloud_download"), tr("Download"),
                                                  Material::RaisedPrimaryPreset, this);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    QGridLayout* layout = new QGridLayout(this);
    // With no constraint the layout does not force its minimum size on the page.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonAddProject, 0, 1, Qt::AlignRight);
    layout->addWidget(pushButtonUpload, 1, 0);
    layout->addWidget(pushButtonDownload, 1, 1);
    layout->addWidget(canvas, 2, 0, 1, 2);
    // Spare height goes to the canvas row alone, so the buttons keep their place at the top.
    layout->setRowStretch(2, 1);

    connect(pushButtonAddProject, &QtMaterialFlatButton::clicked, this,
            &PageSettingProject::pushButtonAddProject_clicked);
    connect(pushButtonUpload, &QtMaterialFlatButton::clicked, this, &PageSettingProject::pushButtonUpload_clicked);
    connect(pushButtonDownload, &QtMaterialFlatButton::clicked, this,
            &PageSettingProject::pushButtonDownload_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingProject::slotsPageEnter);
}

// Returns a snapshot in display order, which lets updatelist take widgets out of the layout while
// looping over the result. Before the first updatelist there is no layout and the list is empty.
QList<ProjectSettingItem*> PageSettingProject::rows() const
{
    QList<ProjectSettingItem*> out;
    if (!listLayout)
        return out;
    for (int i = 0; i < listLayout->count(); ++i) {
        if (auto* row = qobject_cast<ProjectSettingItem*>(listLayout->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

QStringList PageSettingProject::checkedProjects() const
{
    QStringList names;
    for (ProjectSettingItem* row : rows()) {
        if (row->getProjectState())
            names.append(row->getProjectName());
    }
    return names;
}

// The signal comes from the shared gl_socket, so visibility decides whether this page reloads; a
// hidden page keeps its old rows.
void PageSettingProject::slotsPageEnter()
{
    if (isVisible())
        updatelist();
}

// Rebuilds every row from scratch. New rows get only a name and the current-project flag, so ticks
// set by the user are not carried over.
void PageSettingProject::updatelist()
{
    if (listLayout) {
        for (ProjectSettingItem* row : rows()) {
            listLayout->removeWidget(row);
            row->hide();
            // Deletion is deferred because slotsProjectDelete gets here from a signal of one of
            // these rows, which must outlive its own emit. Hiding it keeps the old row off the
            // screen until then.
            row->deleteLater();
        }
        // A grid keeps its row stretches after its widgets are gone. With two projects the stretch
        // sits on row 2; without this reset, a third project placed there would swell to take the
        // spare height.
        for (int r = 0; r < listLayout->rowCount(); ++r)
            listLayout->setRowStretch(r, 0);
    } else {
        listLayout = new QGridLayout;
        listLayout->setSpacing(20);
    }

    QString current;
    getCurrentProject(current);
    QStringList projects;
    getProjectList(projects);

    int i = 0;
    for (const QString& project : qAsConst(projects)) {
        auto* row = new ProjectSettingItem(project, project == current, nullptr);
        listLayout->addWidget(row, i++, 0);
        connect(row, &ProjectSettingItem::signalsProjectEdit, this, &PageSettingProject::slotsProjectEdit);
        connect(row, &ProjectSettingItem::signalsProjectDelete, this, &PageSettingProject::slotsProjectDelete);
    }
    // The empty row after the last project takes the spare height, which packs the projects at the
    // top; with no projects this is row 0.
    listLayout->setRowStretch(i, 1);
    // True on the first pass only. Setting the layout also makes groupBox the parent of the rows,
    // which were created without one.
    if (groupBox->layout() != listLayout)
        groupBox->setLayout(listLayout);
}

void PageSettingProject::pushButtonAddProject_clicked()
{
    ProjectAddDlg dlg(nullptr);
    if (dlg.exec() == QDialog::Accepted)
        updatelist();
}

void PageSettingProject::pushButtonUpload_clicked()
{
    const QStringList names = checkedProjects();
    if (names.isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please select database!"));
        return;
    }
    ProjectUploadDlg dlg(nullptr);
    // The names are filled in before initDlgCtrl, so they are in place when the dialog sets itself
    // up.
    dlg.projectNames = names;
    dlg.initDlgCtrl();
    dlg.exec();
}

void PageSettingProject::pushButtonDownload_clicked()
{
    ProjectDownloadDlg dlg(nullptr);
    dlg.exec();
    // The downloaded flag decides, not the result of exec, so the list is also reloaded when the
    // dialog is dismissed after a download.
    if (dlg.downloaded)
        updatelist();
}

void PageSettingProject::slotsProjectEdit(QString projectName)
{
    // The first two arguments are translated text, so a receiver comparing them has to use the
    // same translation.
    emit gl_socket.signalsPageIdChanged(tr("Project Information"), tr("Project Information"), projectName, "");
}

void PageSettingProject::slotsProjectDelete(QString projectName)
{
    QString current;
    // Read afresh, since the flag given to the row dates from the last updatelist.
    getCurrentProject(current);
    for (ProjectSettingItem* row : rows()) {
        if (row->getProjectName() != projectName)
            continue;
        // The open project stays; its row offers no delete.
        if (projectName == current)
            return;
        // A whole installation goes with it: asked first, as for a room.
        OVUMessageBox box(tr("Are you sure to delete project %1 and all the information associated with it?")
                              .arg(projectName),
                          500, 160, ovuMessageBoxCancelOk, nullptr);
        if (box.exec() != QDialog::Accepted)
            return;
        // The project goes first and its folder second: if this fails, the folder is left
        // untouched.
        if (!deleteProject(projectName)) {
            emit gl_socket.signalsInformation(tr("Failed to delete the project!"));
            return;
        }
        // Only a plain name inside the database folder is removed from disk.
        const QString folder = projectFolderPath(projectName);
        if (!folder.isEmpty() && !removeDirInsideDatabase(folder))
            emit gl_socket.signalsInformation(tr("Failed to delete the project folder!"));
        // Runs even when the folder could not be removed, because the project itself is already
        // deleted.
        updatelist();
        // The loop must end here, as updatelist has just retired the rows it was walking.
        return;
    }
}
