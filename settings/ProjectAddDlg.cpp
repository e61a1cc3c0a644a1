/*
 * Turns a typed name into a project list entry, a folder and a database, and accepts the dialog
 * only when these steps succeeded. The name is checked first for content, form and duplicates,
 * then against the disk, where an existing folder can be taken back after a question. Once the
 * entry has been added, the global database connection is pointed back at the current project,
 * whether or not the creation worked. A failed creation is then undone in the list with
 * deleteProject.
 */
#include "settings/ProjectAddDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "shell/OVUMessageBox.h"
#include "store/DatabaseCloning.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include "shell/RoundedBackground.h"

namespace {

// Makes a project folder (owner only) when it is missing.
bool makeProjectFolder(const QString& folder)
{
    // A folder that is already there keeps its permissions; the owner-only mode is set just on one
    // created here.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    // The execute right is what lets the owner enter the folder and open files in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

ProjectAddDlg::ProjectAddDlg(QWidget* parent)
    : MyDialog(parent)
{
    // The window must be translucent and frameless, so that the area outside the rounded
    // background drawn in paintEvent stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    // close() ends the dialog without accept(), so the caller does not take it for a created
    // project.
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ProjectAddDlg::close);

    labelTitle = new QtMaterialLabel(tr("Add Project"), Material::FontH6, this);
    lineEditName = new QtMaterialLineEdit(this);

    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    pushButtonAdd = new QtMaterialFlatButton(tr("Add"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &ProjectAddDlg::close);
    connect(pushButtonAdd, &QtMaterialFlatButton::clicked, this, &ProjectAddDlg::pushButtonAdd_clicked);
    // Return adds the project under the typed name.
    pushButtonAdd->setDefault(true);

    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->setSpacing(20);
    buttons->addWidget(pushButtonCancel);
    buttons->addWidget(pushButtonAdd);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(lineEditName, 2, 0);
    layout->addLayout(buttons, 3, 0);
    layout->setRowStretch(4, 1);

    resize(400, 210);
    // Only the height is fixed; the width can still change.
    setFixedHeight(210);
}

ProjectAddDlg::~ProjectAddDlg() = default;

void ProjectAddDlg::pushButtonAdd_clicked()
{
    const QString name = lineEditName->text();
    if (name.isEmpty()) {
        emit signalsInformation(tr("Please enter the complete content"));
        return;
    }
    // The name becomes a folder and a file name.
    if (!isValidProjectName(name)) {
        emit signalsInformation(tr("Invalid project name"));
        return;
    }
    if (isProjectExist(name)) {
        emit signalsInformation(tr("The project name has existed"));
        return;
    }

    // A folder of that name without a list entry may be a project whose entry was lost: it
    // is never deleted. Either it goes back on the list as it is, or another name is chosen.
    const QString folder = projectFolderPath(name);
    const QFileInfo place(folder);
    // exists() follows a link, so it reports false for one whose target is gone. The isSymLink
    // test makes such a link count as a taken name too.
    const bool unlisted = place.exists() || place.isSymLink();
    if (unlisted) {
        // Only a real folder can be taken back. A plain file or a link under this name leads to
        // the request for another name, without a question.
        if (!place.isDir() || place.isSymLink()) {
            emit signalsInformation(tr("Please choose another name"));
            return;
        }
        OVUMessageBox box(tr("A folder named %1 is not in the project list. Add it back to the list as it is?")
                              .arg(name),
                          500, 160, ovuMessageBoxCancelOk, nullptr);
        if (box.exec() != QDialog::Accepted) {
            emit signalsInformation(tr("Please choose another name"));
            return;
        }
    }

    // Noted before the list and the database are touched, because the connection is turned back to
    // this project further down.
    QString current;
    if (!getCurrentProject(current) || current.isEmpty())
        current = currentProjectName();

    // The entry is made before the folder, so a failure here leaves the disk unchanged.
    if (!addProject(name)) {
        emit signalsInformation(tr("Failed to add the project"));
        return;
    }
    // A folder taken back keeps its database; one without gets a new one beside its files.
    const QString database = projectDatabasePath(name);
    const QFileInfo databaseFile(database);
    bool made = makeProjectFolder(folder);
    // Skipped when the folder could not be made. A link in the database's place counts as present
    // even if its target is gone, so no new database is created through it.
    if (made && !(databaseFile.exists() || databaseFile.isSymLink()))
        made = addDatabase(database);

    // Back to the current project's database.
    makeProjectFolder(projectFolderPath(current));
    // The connection is closed before its name changes, since a new name does not move a
    // connection that is already open. This comes before the test of made, so a failed creation
    // also ends on the current project's database.
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath(current));

    if (!made) {
        deleteProject(name);
        emit signalsInformation(tr("Failed to add the project"));
        return;
    }
    accept();
}

void ProjectAddDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
