#include "shell/PictureScrollArea.h"

#include <QScrollBar>

#include "material/MouseDrags.h"
#include "material/QtMaterialScrollBar.h"

PictureScrollArea::PictureScrollArea(QWidget* picture, QWidget* parent) : SteadyScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Bars that stay in sight: a panel has no pointer to hover with.
    auto* horizontal = new QtMaterialScrollBar(Qt::Horizontal);
    horizontal->setHideOnMouseOut(false);
    setHorizontalScrollBar(horizontal);
    auto* vertical = new QtMaterialScrollBar(Qt::Vertical);
    vertical->setHideOnMouseOut(false);
    setVerticalScrollBar(vertical);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet("QScrollArea{background:transparent;}");
    viewport()->setAutoFillBackground(false);
    picture->setMinimumSize(kFullWidth, kFullHeight);
    setWidget(picture);
    setWidgetResizable(true);
    // A drag on the picture pans it, as on the canvases.
    MouseDrags::drive(viewport(), Qt::Horizontal | Qt::Vertical);
}

void PictureScrollArea::centreOn(const QRect& rect)
{
    const QPoint centre = rect.center();
    horizontalScrollBar()->setValue(centre.x() - viewport()->width() / 2);
    verticalScrollBar()->setValue(centre.y() - viewport()->height() / 2);
}
