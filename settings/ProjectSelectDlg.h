#pragma once

#include "settings/ChooserDlg.h"

class ProjectSelectItem;

// Chooser of one project of the project list; a press on a row accepts it.
class ProjectSelectDlg : public ChooserDlg
{
    Q_OBJECT

public:
    explicit ProjectSelectDlg(QWidget* parent = nullptr);
    ~ProjectSelectDlg() override;

    // One row per project of the list, the current one marked.
    void initDlgCtrl();

    QList<ProjectSelectItem*> rows() const { return items; }

    // Set by the opener before initDlgCtrl; the chosen project after an accepted run.
    QString projectName;

public slots:
    void slotsProjectChanged(QString projectName);

private:
    QList<ProjectSelectItem*> items;
};
