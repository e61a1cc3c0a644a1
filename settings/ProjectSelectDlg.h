#pragma once

#include "shell/MyDialog.h"

#include <QList>

class ProjectSelectItem;
class QtMaterialGroupBox;
class QtMaterialIconButton;

// Chooser of one project of the project list; a press on a row accepts it.
class ProjectSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectSelectDlg(QWidget* parent = nullptr);
    ~ProjectSelectDlg() override;

    // One row per project of the list, the current one marked.
    void initDlgCtrl();

    QList<ProjectSelectItem*> rows() const { return items; }
    // Index of the marked row, -1 when none.
    int markedRow() const { return marked; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

    // Set by the opener before initDlgCtrl; the chosen project after an accepted run.
    QString projectName;

public slots:
    void slotsProjectChanged(QString projectName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialGroupBox* groupBox;
    QList<ProjectSelectItem*> items;
    int marked = -1;
};
