#include "settings/ProjectSelectDlg.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/ProjectSelectItem.h"
#include "store/ProjectList.h"

#include <QGridLayout>
#include "shell/RoundedBackground.h"

ProjectSelectDlg::ProjectSelectDlg(QWidget* parent)
    : MyDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ProjectSelectDlg::close);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    QtMaterialCanvas* canvas = new QtMaterialCanvas(this);
    canvas->setBackgroundColor(QColor(31, 41, 51));
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(canvas, 1, 0);
    layout->setRowStretch(1, 1);

    resize(400, 300);
}

ProjectSelectDlg::~ProjectSelectDlg() = default;

void ProjectSelectDlg::initDlgCtrl()
{
    QStringList projects;
    getProjectList(projects);
    QString current;
    getCurrentProject(current);

    QGridLayout* grid = new QGridLayout();
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    items.clear();
    marked = -1;
    int row = 0;
    for (const QString& name : qAsConst(projects)) {
        const bool selected = name == current;
        ProjectSelectItem* item = new ProjectSelectItem(name, selected, nullptr);
        connect(item, &ProjectSelectItem::signalsProjectChanged, this, &ProjectSelectDlg::slotsProjectChanged);
        grid->addWidget(item, row, 0);
        items.append(item);
        if (selected)
            marked = row;
        ++row;
    }
    grid->setRowStretch(row, 1);
    groupBox->setLayout(grid);
}

void ProjectSelectDlg::slotsProjectChanged(QString name)
{
    projectName = name;
    accept();
}

void ProjectSelectDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
