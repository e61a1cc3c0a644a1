/*
 * Attaches a helper object to a label, which applies the theme's text colour and font at once and
 * again on each style change.
 */
#include "material/QtMaterializer.h"

#include "material/QtMaterialStyle.h"

#include <QEvent>
#include <QLabel>

QLabel *QtMaterializer::materialise(QLabel *label)
{
    if (label) {
        // The label is the helper's parent and deletes it, so no pointer is kept.
        new QtMaterializerLabel(label);
    }
    return label;
}

QtMaterializerLabel::QtMaterializerLabel(QLabel *label)
    : QObject(label),
      m_label(label)
{
    updateColors();
    updateFont();
    m_label->installEventFilter(this);
}

void QtMaterializerLabel::updateColors()
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::All, QPalette::WindowText,
                     QtMaterialStyle::instance().themeColor(Material::ThemeText));
    m_label->setPalette(palette);
}

void QtMaterializerLabel::updateFont()
{
    m_label->setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
}

bool QtMaterializerLabel::eventFilter(QObject *obj, QEvent *event)
{
    // The updates raise palette and font events, not StyleChange, so they do not re-enter here.
    if (obj == m_label && event->type() == QEvent::StyleChange) {
        updateColors();
        updateFont();
    }
    return QObject::eventFilter(obj, event);
}
