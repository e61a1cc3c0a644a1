/*
 * Declares the switch's private data and the three helper widgets that draw it. The thumb and
 * track expose shift and colours as Qt properties, because the state machine animates them by
 * name. Both are children of the switch, while the overlay belongs to the switch's parent. Each
 * helper keeps a pointer to the switch to read its orientation and enabled state.
 */
#ifndef QTMATERIALSWITCH_P_H
#define QTMATERIALSWITCH_P_H

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "platform/QtMaterialRippleOverlay.h"

class QState;
class QStateMachine;
class QtMaterialSwitch;
class QtMaterialSwitchThumb;
class QtMaterialSwitchTrack;
class QtMaterialSwitchRippleOverlay;

class QtMaterialSwitchPrivate
{
    Q_DISABLE_COPY(QtMaterialSwitchPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSwitch)

public:
    explicit QtMaterialSwitchPrivate(QtMaterialSwitch *q);
    ~QtMaterialSwitchPrivate();

    void init();
    void setupProperties();

    QtMaterialSwitch *const q_ptr;
    QtMaterialSwitchTrack *track = nullptr;
    QtMaterialSwitchThumb *thumb = nullptr;
    // Guarded, since the parent widget owns the overlay and may delete it before the switch goes.
    QPointer<QtMaterialSwitchRippleOverlay> rippleOverlay;
    QStateMachine *stateMachine = nullptr;
    QState *offState = nullptr;
    QState *onState = nullptr;
    Qt::Orientation orientation = Qt::Horizontal;
    // An invalid colour means not set; the public getters then use the theme's.
    QColor disabledColor;
    QColor activeColor;
    QColor inactiveColor;
    QColor trackColor;
    QColor textColor;
    bool useThemeColors = true;
};

// The circular knob; shift runs from 0 (off) to 1 (on).
class QtMaterialSwitchThumb : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal shift WRITE setShift READ shift)
    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)

public:
    explicit QtMaterialSwitchThumb(QtMaterialSwitch *parent);

    void setShift(qreal shift);
    qreal shift() const { return m_shift; }

    // Distance in pixels the circle has moved along its axis; the overlay shifts by the same
    // amount.
    qreal offset() const { return m_offset; }

    void setThumbColor(const QColor &color);
    QColor thumbColor() const { return m_thumbColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Must run after a change of shift or size, as m_offset is derived from both.
    void updateOffset();

    QtMaterialSwitch *const m_switch;
    QColor m_thumbColor;
    qreal m_shift = 0;
    qreal m_offset = 0;
};

// The bar behind the thumb; its current colour also tints the ripples.
class QtMaterialSwitchTrack : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)

public:
    explicit QtMaterialSwitchTrack(QtMaterialSwitch *parent);

    void setTrackColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialSwitch *const m_switch;
    QColor m_trackColor;
};

// Paints the toggle ripples around the thumb, on the switch's parent widget.
class QtMaterialSwitchRippleOverlay : public QtMaterialRippleOverlay
{
    Q_OBJECT

public:
    QtMaterialSwitchRippleOverlay(QtMaterialSwitchThumb *thumb, QtMaterialSwitchTrack *track,
                                  QtMaterialSwitch *parent);

protected slots:
    void addSwitchRipple();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    QRect overlayGeometry() const override;

private:
    QtMaterialSwitch *const m_switch;
    QtMaterialSwitchThumb *const m_thumb;
    QtMaterialSwitchTrack *const m_track;
};

#endif // QTMATERIALSWITCH_P_H
