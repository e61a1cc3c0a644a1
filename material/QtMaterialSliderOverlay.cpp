/*
 * Ties an overlay to its slider by filtering the slider's events, because the overlay is the
 * slider's sibling and gets none of them itself.
 */
#include "material/QtMaterialSliderOverlay.h"

#include "material/QtMaterialSlider.h"

#include <QEvent>

QtMaterialSliderOverlay::QtMaterialSliderOverlay(QtMaterialSlider *slider)
    : QtMaterialOverlayWidget(slider->parentWidget()), m_slider(slider)
{
    slider->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

bool QtMaterialSliderOverlay::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_slider && event->type() == QEvent::ParentChange) {
        // setParent hides a widget, so it has to be shown again.
        setParent(m_slider->parentWidget());
        if (parentWidget())
            show();
    }
    if (obj == m_slider && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                           || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        update();
    return QtMaterialOverlayWidget::eventFilter(obj, event);
}

bool QtMaterialSliderOverlay::isSliderHidden() const
{
    // Asks whether the slider itself is hidden, whatever the state of the parent's own ancestors.
    return parentWidget() && !m_slider->isVisibleTo(parentWidget());
}
