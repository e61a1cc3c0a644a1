/*
 * Holds the data behind the auto-complete field and the state machine that drives its menu: the
 * field emits the three signals, and the machine changes the menu's visibility and opacity in
 * response.
 */
#ifndef QTMATERIALAUTOCOMPLETE_P_H
#define QTMATERIALAUTOCOMPLETE_P_H

#include <QPointer>
#include <QStateMachine>
#include <QWidget>
#include <QStringList>

#include "material/QtMaterialTextField_p.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QState;
class QVBoxLayout;
class QWidget;
class QtMaterialAutoComplete;
class QtMaterialAutoCompleteStateMachine;

class QtMaterialAutoCompletePrivate : public QtMaterialTextFieldPrivate
{
    Q_DISABLE_COPY(QtMaterialAutoCompletePrivate)
    Q_DECLARE_PUBLIC(QtMaterialAutoComplete)

public:
    explicit QtMaterialAutoCompletePrivate(QtMaterialAutoComplete *q);
    ~QtMaterialAutoCompletePrivate() override;

    // Needs a constructed field, since it reads the field's parent widget and connects its signal.
    void init();

    // Menu and frame live on the field's parent widget, which may delete them first.
    QPointer<QWidget> menu;
    QPointer<QWidget> frame;
    QPointer<QtMaterialAutoCompleteStateMachine> stateMachine;
    // Owned by the menu once set there, so it must not be used after the menu is gone.
    QVBoxLayout *menuLayout = nullptr;
    QStringList dataSource;
    int maxWidth = 0;
};

// Closed, open and closing (fading out) states of the result menu.
class QtMaterialAutoCompleteStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    explicit QtMaterialAutoCompleteStateMachine(QWidget *menu);

signals:
    void shouldOpen();
    void shouldClose();
    // Used when an entry is picked: the menu fades before it hides, whereas shouldClose hides it
    // at once.
    void shouldFade();

private:
    QWidget *const m_menu;
    QState *const m_closedState;
    QState *const m_openState;
    QState *const m_closingState;
    QGraphicsOpacityEffect *m_effect;
};

#endif // QTMATERIALAUTOCOMPLETE_P_H
