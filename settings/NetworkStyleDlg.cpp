#include "settings/NetworkStyleDlg.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/NetworkStyleItem.h"

#include <QGridLayout>
#include "shell/RoundedBackground.h"

NetworkStyleDlg::NetworkStyleDlg(QWidget* parent)
    : MyDialog(parent)
    , netStyle(NetLocalNetwork)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &NetworkStyleDlg::close);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    QtMaterialCanvas* canvas = new QtMaterialCanvas(this);
    canvas->setBackgroundColor(QColor(31, 41, 51));
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(canvas, 1, 0);
    layout->setRowStretch(1, 1);

    // Rows have no width of their own: start as wide as the other choosers.
    resize(400, 240);
    setFixedHeight(240);
}

NetworkStyleDlg::~NetworkStyleDlg() = default;

void NetworkStyleDlg::initDlgCtrl()
{
    QGridLayout* grid = new QGridLayout();
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    items.clear();
    marked = -1;
    const NetStyle styles[] = {NetLocalNetwork, NetCloudServer, NetDNSServer};
    for (int row = 0; row < 3; ++row) {
        const bool selected = styles[row] == netStyle;
        NetworkStyleItem* item = new NetworkStyleItem(styles[row], selected, nullptr);
        connect(item, &NetworkStyleItem::signalsNetworkChanged, this, &NetworkStyleDlg::slotsNetworkChanged);
        grid->addWidget(item, row, 0);
        items.append(item);
        if (selected)
            marked = row;
    }
    grid->setRowStretch(3, 1);
    groupBox->setLayout(grid);
}

void NetworkStyleDlg::slotsNetworkChanged(NetStyle style)
{
    netStyle = style;
    accept();
}

void NetworkStyleDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
