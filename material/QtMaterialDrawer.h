/*
 * Declares the public side of a sliding drawer widget. Its settings are reached through setter and
 * getter pairs, three of which are also Qt properties, while the working state sits behind d_ptr
 * in a private class that is only forward declared here. Opening and closing are slots, so signals
 * can be connected to them directly.
 */
#ifndef QTMATERIALDRAWER_H
#define QTMATERIALDRAWER_H

#include <QScopedPointer>

#include "platform/QtMaterialOverlayWidget.h"

class QLayout;
class QtMaterialDrawerPrivate;
class QtMaterialDrawerStateMachine;

// A side panel that slides in from the left edge of its parent, optionally over
// a dimmed backdrop.
class QtMaterialDrawer : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(bool clickOutsideToClose WRITE setClickOutsideToClose READ clickOutsideToClose)
    Q_PROPERTY(bool autoRaise WRITE setAutoRaise READ autoRaise)
    Q_PROPERTY(bool overlayMode WRITE setOverlayMode READ overlayMode)

public:
    explicit QtMaterialDrawer(QWidget *parent = nullptr);
    ~QtMaterialDrawer() override;

    void setDrawerWidth(int width);
    int drawerWidth() const;

    void setDrawerLayout(QLayout *layout);
    QLayout *drawerLayout() const;

    void setClickOutsideToClose(bool state);
    bool clickOutsideToClose() const;

    void setAutoRaise(bool state);
    bool autoRaise() const;

    void setOverlayMode(bool value);
    bool overlayMode() const;

    QtMaterialDrawerStateMachine *stateMachine() const;

public slots:
    void openDrawer();
    void closeDrawer();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The pointer is const, so the private object stays the same for the drawer's whole life and
    // is deleted with it.
    const QScopedPointer<QtMaterialDrawerPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialDrawer)
    Q_DECLARE_PRIVATE(QtMaterialDrawer)
};

#endif // QTMATERIALDRAWER_H
