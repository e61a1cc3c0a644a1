/*
 * Declares the parts behind the drawer: a private data object, a state machine that holds the
 * backdrop opacity, and the panel widget that holds the slide offset. The data object points to
 * the other two and back to its public drawer. Opacity and offset are Qt properties, which lets
 * property animations drive them by name.
 */
#ifndef QTMATERIALDRAWER_P_H
#define QTMATERIALDRAWER_P_H

#include <QStateMachine>

#include "platform/QtMaterialOverlayWidget.h"

class QState;
class QtMaterialDrawer;
class QtMaterialDrawerWidget;
class QtMaterialDrawerStateMachine;

class QtMaterialDrawerPrivate
{
    Q_DISABLE_COPY(QtMaterialDrawerPrivate)
    Q_DECLARE_PUBLIC(QtMaterialDrawer)

public:
    explicit QtMaterialDrawerPrivate(QtMaterialDrawer *q);

    void init();
    void setClosed(bool value = true);

    QtMaterialDrawer *const q_ptr;
    QtMaterialDrawerWidget *widget = nullptr;
    QtMaterialDrawerStateMachine *stateMachine = nullptr;
    QWidget *window = nullptr;
    // Width, like the three flags below, has its default here, so a new drawer starts 250 wide,
    // auto-raising, without overlay mode and without closing on outside clicks.
    int width = 250;
    bool clickToClose = false;
    bool autoRaise = true;
    bool overlay = false;
};

// Opens and closes the drawer: slides the panel and fades the backdrop.
class QtMaterialDrawerStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    QtMaterialDrawerStateMachine(QtMaterialDrawerWidget *drawer, QtMaterialDrawer *parent);

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    bool isInClosedState() const;
    bool isInOpenedState() const;

    void updatePropertyAssignments();

signals:
    void signalOpen();
    void signalClose();

private:
    // Both widget pointers and the four states are const, so they must be set in the constructor's
    // initialiser list and cannot be swapped later.
    QtMaterialDrawerWidget *const m_drawer;
    QtMaterialDrawer *const m_main;
    QState *const m_openingState;
    QState *const m_openedState;
    QState *const m_closingState;
    QState *const m_closedState;
    qreal m_opacity = 0;
};

// The sliding panel: the content on the theme surface colour with a shadow strip.
class QtMaterialDrawerWidget : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(int offset WRITE setOffset READ offset)

public:
    explicit QtMaterialDrawerWidget(QWidget *parent = nullptr);

    void setOffset(int offset);
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QRect overlayGeometry() const override;

private:
    int m_offset = 0;
};

#endif // QTMATERIALDRAWER_P_H
