/*
 * Builds one row per stored project, and a press on a row puts its name into projectName before
 * the dialog accepts, so the opener can read the choice as soon as the run returns.
 */
#include "settings/ProjectSelectDlg.h"

#include "shell/ProjectSelectItem.h"
#include "store/ProjectList.h"

#include <QGridLayout>

ProjectSelectDlg::ProjectSelectDlg(QWidget* parent) : ChooserDlg(parent)
{
    frameLayout()->setSpacing(20);
    resize(400, 300);
}

ProjectSelectDlg::~ProjectSelectDlg() = default;

void ProjectSelectDlg::initDlgCtrl()
{
    QStringList projects;
    getProjectList(projects);
    QString current;
    getCurrentProject(current);

    items.clear();
    QList<QWidget*> rowWidgets;
    // Stays -1 when no project bears the current name. With projects A, B, C and current B it
    // becomes 1, the size of items before B is appended.
    int markedIndex = -1;
    for (const QString& name : qAsConst(projects)) {
        const bool selected = name == current;
        ProjectSelectItem* item = new ProjectSelectItem(name, selected, nullptr);
        connect(item, &ProjectSelectItem::signalsProjectChanged, this, &ProjectSelectDlg::slotsProjectChanged);
        if (selected)
            markedIndex = items.size();
        items.append(item);
        rowWidgets.append(item);
    }
    setRows(rowWidgets, markedIndex);
}

void ProjectSelectDlg::slotsProjectChanged(QString name)
{
    projectName = name;
    accept();
}
