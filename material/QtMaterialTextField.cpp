/*
 * Draws a line edit on a dark rounded box, with a label that moves up and an ink line that spreads
 * on focus. A state machine watches the field's focus events and animates the label as well as a
 * progress value, which the field reads while painting. Colour setters and text changes end in
 * setupProperties(), which rewrites the values both states assign. The machine has to exist before
 * the field gets its style, since the style change event already uses it.
 */
#include "material/QtMaterialTextField.h"
#include "material/QtMaterialTextField_p.h"

#include "material/QtMaterialStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventTransition>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QState>

namespace {

// The field's box: top corners rounded with radius 5.
QPainterPath boxPath(int w, int h)
{
    QPainterPath path;
    // Angle 180 is the leftmost point, (0, 5) here; each -90 sweep runs clockwise, so the first
    // corner ends at (5, 0) and the second at (w, 5).
    path.arcMoveTo(QRectF(0, 0, 10, 10), 180);
    path.arcTo(QRectF(0, 0, 10, 10), 180, -90);
    path.arcTo(QRectF(w - 10, 0, 10, 10), 90, -90);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

} // namespace

QtMaterialTextFieldPrivate::QtMaterialTextFieldPrivate(QtMaterialTextField *q)
    : q_ptr(q)
{
}

QtMaterialTextFieldPrivate::~QtMaterialTextFieldPrivate() = default;

// Runs from the field's constructor body, once d_ptr is set, because textColor() and the event
// handler reach this object through it.
void QtMaterialTextFieldPrivate::init()
{
    Q_Q(QtMaterialTextField);

    // Created before setStyle() below, whose StyleChange event makes event() call
    // setupProperties() on the machine.
    stateMachine = new QtMaterialTextFieldStateMachine(q);
    label = nullptr;
    labelFontSize = 9.5;
    showLabel = false;
    showInputLine = true;
    useThemeColors = true;

    q->setFrame(false);
    q->setStyle(&QtMaterialStyle::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setAttribute(Qt::WA_MouseTracking);
    q->setTextMargins(0, 2, 0, 4);
    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));

    QPalette palette = q->palette();
    // A clear base lets the box painted before the line edit show through.
    palette.setColor(QPalette::All, QPalette::Base, QColor(0, 0, 0, 0));
    palette.setColor(QPalette::All, QPalette::Text, q->textColor());
    q->setPalette(palette);

    stateMachine->start();
    // start() takes effect only in the event loop; processing events here lets the machine enter
    // its normal state at once.
    QCoreApplication::processEvents();
}

QtMaterialTextField::QtMaterialTextField(QWidget *parent)
    : QLineEdit(parent),
      d_ptr(new QtMaterialTextFieldPrivate(this))
{
    d_func()->init();
}

// The scoped pointer takes ownership of d, so pass an object made with new.
QtMaterialTextField::QtMaterialTextField(QtMaterialTextFieldPrivate &d, QWidget *parent)
    : QLineEdit(parent),
      d_ptr(&d)
{
    d_func()->init();
}

QtMaterialTextField::~QtMaterialTextField()
{
    Q_D(QtMaterialTextField);
    // The machine goes before the label it animates; the focus leaves the field later.
    delete d->stateMachine;
    d->stateMachine = nullptr;
}

void QtMaterialTextField::setUseThemeColors(bool value)
{
    Q_D(QtMaterialTextField);

    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;

    // QLineEdit draws its text from the palette, so the switch has to be copied there; the line
    // colours are read afresh at each paint.
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Text, textColor());
    setPalette(palette);

    d->stateMachine->setupProperties();
}

bool QtMaterialTextField::useThemeColors() const
{
    Q_D(const QtMaterialTextField);
    return d->useThemeColors;
}

// Creates the label on the first show. Hiding keeps the object, whose paintEvent() then draws
// nothing, and gives the top margin back to the text.
void QtMaterialTextField::setLabelVisible(bool value)
{
    Q_D(QtMaterialTextField);

    if (d->showLabel == value) {
        return;
    }
    d->showLabel = value;

    if (!d->label && value) {
        d->label = new QtMaterialTextFieldLabel(this);
        d->label->setGeometry(rect());
        // A child added to a parent already on screen stays hidden until shown.
        d->label->show();
        d->stateMachine->setLabel(d->label);
    }

    if (value) {
        // 23 pixels at the top push the text down and leave room for the raised label.
        setContentsMargins(0, 23, 0, 0);
    } else {
        setContentsMargins(0, 0, 0, 0);
    }
}

bool QtMaterialTextField::hasLabel() const
{
    Q_D(const QtMaterialTextField);
    return d->showLabel;
}

void QtMaterialTextField::setLabelFontSize(qreal size)
{
    Q_D(QtMaterialTextField);

    d->labelFontSize = size;

    if (d->label) {
        QFont font(d->label->font());
        font.setPointSizeF(size);
        d->label->setFont(font);
        d->label->update();
    }
}

qreal QtMaterialTextField::labelFontSize() const
{
    Q_D(const QtMaterialTextField);
    return d->labelFontSize;
}

void QtMaterialTextField::setLabelText(const QString &label)
{
    Q_D(QtMaterialTextField);

    d->labelString = label;
    // Makes sure the label exists before it is used below. With the label already visible the call
    // returns early, so update() is what shows the new text.
    setLabelVisible(true);
    d->label->update();
}

QString QtMaterialTextField::label() const
{
    Q_D(const QtMaterialTextField);
    return d->labelString;
}

void QtMaterialTextField::setTextColor(const QColor &color)
{
    Q_D(QtMaterialTextField);

    d->textColor = color;
    // One flag covers all four colours: the others use their own value if one was set and
    // otherwise still fall back to the theme.
    d->useThemeColors = false;

    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Text, color);
    setPalette(palette);

    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::textColor() const
{
    Q_D(const QtMaterialTextField);
    // A stored colour counts only if it is valid and theme colours are off; turning the theme back
    // on hides it without erasing it.
    if (d->useThemeColors || !d->textColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeText);
    }
    return d->textColor;
}

void QtMaterialTextField::setLabelColor(const QColor &color)
{
    Q_D(QtMaterialTextField);
    d->labelColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::labelColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->labelColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark);
    }
    return d->labelColor;
}

void QtMaterialTextField::setInkColor(const QColor &color)
{
    Q_D(QtMaterialTextField);
    d->inkColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::inkColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->inkColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeAccent);
    }
    return d->inkColor;
}

void QtMaterialTextField::setInputLineColor(const QColor &color)
{
    Q_D(QtMaterialTextField);
    d->inputLineColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::inputLineColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->inputLineColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->inputLineColor;
}

void QtMaterialTextField::setInputLineVisible(bool value)
{
    Q_D(QtMaterialTextField);
    if (d->showInputLine == value) {
        return;
    }
    d->showInputLine = value;
    update();
}

bool QtMaterialTextField::hasInputLine() const
{
    Q_D(const QtMaterialTextField);
    return d->showInputLine;
}

bool QtMaterialTextField::event(QEvent *event)
{
    Q_D(QtMaterialTextField);

    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        if (d->label) {
            d->label->setGeometry(rect());
        }
        break;
    case QEvent::ParentChange:
        if (testAttribute(Qt::WA_StyleSheet)) {
            setStyleSheet(QStringLiteral("QLineEdit {background-color: rgba(0, 0, 0, 0);}"));
        }
        break;
    case QEvent::StyleChange:
        d->stateMachine->setupProperties();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void QtMaterialTextField::paintEvent(QPaintEvent *event)
{
    Q_D(QtMaterialTextField);

    const int W = width();
    const int H = height();
    const QPainterPath path = boxPath(W, H);

    {
        // The block ends this painter before QLineEdit::paintEvent() opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QColor(0x3D, 0x53, 0x66), Qt::SolidPattern));
        painter.drawPath(path);
    }

    QLineEdit::paintEvent(event);

    QPainter painter(this);

    const qreal progress = d->stateMachine->progress();

    // With no text, a second box hides what QLineEdit drew, such as the placeholder, until the
    // focus animation reaches 1. The label is a child widget painted later, so it stays visible.
    if (text().isEmpty() && progress < 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QColor(0x3D, 0x53, 0x66), Qt::SolidPattern));
        painter.drawPath(path);
    }

    // Leaving here skips the ink line too.
    if (!d->showInputLine) {
        return;
    }

    QPen pen;
    pen.setWidth(1);
    pen.setColor(inputLineColor());
    if (!isEnabled()) {
        pen.setStyle(Qt::DashLine);
    }
    painter.setPen(pen);
    painter.setOpacity(1);
    painter.drawLine(QLineF(2.5, H - 1, W, H - 1));

    if (progress > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(inkColor(), Qt::SolidPattern));
        // dx is the gap left on each side: with W 200 and progress 0.5 it is 50, so the line
        // covers x 50 to 149; at progress 1 it covers the full width.
        const int dx = int(W * 0.5 * (1 - progress));
        painter.drawRect(QRect(QPoint(dx, H - 2), QPoint(W - dx - 1, H - 1)));
    }
}

QtMaterialTextFieldLabel::QtMaterialTextFieldLabel(QtMaterialTextField *parent)
    : QWidget(parent),
      m_textField(parent),
      m_color(parent->labelColor())
{
    // The font is made at double size, 19 points for 9.5, so that the focused scale of 0.5 brings
    // it back to 9.5.
    QFont font(QStringLiteral("Roboto"), int(parent->labelFontSize() * 2), 57, false);
    font.setLetterSpacing(QFont::PercentageSpacing, 102);
    setFont(font);
    // It covers the whole field: clicks go through to the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtMaterialTextFieldLabel::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void QtMaterialTextFieldLabel::setOffset(const QPointF &pos)
{
    m_offset = pos;
    update();
}

void QtMaterialTextFieldLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QtMaterialTextFieldLabel::paintEvent(QPaintEvent *)
{
    if (!m_textField->hasLabel()) {
        return;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_scale, m_scale);
    painter.setPen(m_color);
    painter.setOpacity(1);

    // The painter is already scaled, so the position shrinks as well. In a field 60 high, offset
    // 26 at scale 1 puts the baseline at y 50; offset 10 at scale 0.5 puts it at 34 * 0.5 = 17.
    const QPointF pos(2 + m_offset.x(), height() - 36 + m_offset.y());
    painter.drawText(pos.x(), pos.y(), m_textField->label());
}

QtMaterialTextFieldStateMachine::QtMaterialTextFieldStateMachine(QtMaterialTextField *parent)
    : QStateMachine(parent),
      m_textField(parent),
      m_normalState(new QState),
      m_focusedState(new QState)
{
    addState(m_normalState);
    addState(m_focusedState);
    setInitialState(m_normalState);

    QEventTransition *transition = new QEventTransition(parent, QEvent::FocusIn);
    transition->setTargetState(m_focusedState);
    m_normalState->addTransition(transition);

    // No end value is set: the animation takes it from the progress value that the target state
    // assigns below.
    QPropertyAnimation *animation = new QPropertyAnimation(this, "progress", this);
    animation->setEasingCurve(QEasingCurve::InCubic);
    animation->setDuration(310);
    transition->addAnimation(animation);

    transition = new QEventTransition(parent, QEvent::FocusOut);
    transition->setTargetState(m_normalState);
    m_focusedState->addTransition(transition);

    animation = new QPropertyAnimation(this, "progress", this);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setDuration(310);
    transition->addAnimation(animation);

    m_normalState->assignProperty(this, "progress", 0);
    m_focusedState->assignProperty(this, "progress", 1);

    setupProperties();

    connect(parent, &QLineEdit::textChanged, this, &QtMaterialTextFieldStateMachine::setupProperties);
}

void QtMaterialTextFieldStateMachine::setLabel(QtMaterialTextFieldLabel *label)
{
    if (m_label) {
        delete m_label;
    }
    if (m_offsetAnimation) {
        // The machine keeps plain pointers to its default animations, so they are taken off its
        // list before deletion.
        removeDefaultAnimation(m_offsetAnimation);
        delete m_offsetAnimation;
    }
    if (m_colorAnimation) {
        removeDefaultAnimation(m_colorAnimation);
        delete m_colorAnimation;
    }
    m_offsetAnimation = nullptr;
    m_colorAnimation = nullptr;

    m_label = label;

    if (m_label) {
        m_offsetAnimation = new QPropertyAnimation(label, "offset", this);
        m_offsetAnimation->setDuration(210);
        m_offsetAnimation->setEasingCurve(QEasingCurve::OutCubic);
        // Scale gets no such animation, so it changes at once when a state is entered.
        addDefaultAnimation(m_offsetAnimation);

        m_colorAnimation = new QPropertyAnimation(label, "color", this);
        m_colorAnimation->setDuration(210);
        addDefaultAnimation(m_colorAnimation);
    }

    setupProperties();
}

void QtMaterialTextFieldStateMachine::setProgress(qreal progress)
{
    m_progress = progress;
    m_textField->update();
}

// assignProperty() replaces an earlier value for the same object and name, so repeated calls do
// not pile up. New values take effect when a state is next entered.
void QtMaterialTextFieldStateMachine::setupProperties()
{
    if (m_label) {
        const int m = m_textField->textMargins().top();
        const bool empty = m_textField->text().isEmpty();

        if (empty) {
            // Empty and unfocused, the label sits low at 26; otherwise its offset is 12 minus the
            // top text margin, which is 10 with the margin of 2 set by init().
            m_normalState->assignProperty(m_label, "offset", QPointF(0, 26));
        } else {
            m_normalState->assignProperty(m_label, "offset", QPointF(0, 12 - m));
        }

        m_focusedState->assignProperty(m_label, "offset", QPointF(0, 12 - m));
        m_focusedState->assignProperty(m_label, "color", m_textField->inkColor());
        m_focusedState->assignProperty(m_label, "scale", 0.5);
        m_normalState->assignProperty(m_label, "color", m_textField->labelColor());
        m_normalState->assignProperty(m_label, "scale", 1);

        // Text set while the state stays the same causes no state entry, so the label is moved
        // here directly, for example from 26 to 10.
        if (0 != m_label->offset().y() && !empty) {
            m_label->setOffset(QPointF(0, 12 - m));
        } else if (!m_textField->hasFocus() && m_label->offset().y() <= 0 && empty) {
            m_label->setOffset(QPointF(0, 26));
        }

        m_label->setColor(m_textField->labelColor());
    }

    m_textField->update();
}
