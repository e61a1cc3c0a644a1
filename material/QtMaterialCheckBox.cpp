/*
 * Adds a growing and shrinking tick to the checkable base. The base constructor has already built
 * the icons, states and transitions when init hangs further properties and animations on them.
 * From then on the state machine animates each toggle, while applyLook sets the same end values at
 * once.
 */
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialCheckBox_p.h"

#include "material/QtMaterialCheckableIcon.h"

#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

QtMaterialCheckBoxPrivate::QtMaterialCheckBoxPrivate(QtMaterialCheckBox *q)
    : QtMaterialCheckablePrivate(q)
{
}

QtMaterialCheckBoxPrivate::~QtMaterialCheckBoxPrivate()
{
}

void QtMaterialCheckBoxPrivate::init()
{
    Q_Q(QtMaterialCheckBox);

    checkedState->assignProperty(checkedIcon, "iconSize", 24);
    uncheckedState->assignProperty(checkedIcon, "iconSize", 0);

    QPropertyAnimation *animation;

    // A transition is named after the state it leaves, so this one runs on checking: the tick
    // grows from 0 to 24 in 300 ms. The animation has no end value of its own and takes it from
    // the state being entered.
    animation = new QPropertyAnimation(checkedIcon, "iconSize", q);
    animation->setDuration(300);
    uncheckedTransition->addAnimation(animation);

    animation = new QPropertyAnimation(checkedIcon, "iconSize", q);
    // On unchecking the tick shrinks for 1300 ms, but its 440 ms fade has hidden it well before
    // that.
    animation->setDuration(1300);
    checkedTransition->addAnimation(animation);

    QSignalTransition *transitions[] = {uncheckedTransition, checkedTransition};
    for (QSignalTransition *transition : transitions) {
        animation = new QPropertyAnimation(checkedIcon, "opacity", q);
        animation->setDuration(440);
        transition->addAnimation(animation);

        animation = new QPropertyAnimation(uncheckedIcon, "opacity", q);
        animation->setDuration(440);
        transition->addAnimation(animation);

        animation = new QPropertyAnimation(uncheckedIcon, "color", q);
        animation->setDuration(440);
        transition->addAnimation(animation);
    }

    // The base has set only its own part of the look; this call adds the icon size.
    applyLook();
}

void QtMaterialCheckBoxPrivate::applyLook()
{
    Q_Q(QtMaterialCheckBox);
    QtMaterialCheckablePrivate::applyLook();
    // The disabled states assign no iconSize either, so disabling leaves the size as it is.
    if (q->isEnabled())
        checkedIcon->setIconSize(q->isChecked() ? 24 : 0);
}

QtMaterialCheckBox::QtMaterialCheckBox(QWidget *parent)
    : QtMaterialCheckable(*new QtMaterialCheckBoxPrivate(this), parent)
{
    d_func()->init();
}

QtMaterialCheckBox::QtMaterialCheckBox(const QString &text, QWidget *parent)
    : QtMaterialCheckable(*new QtMaterialCheckBoxPrivate(this), parent)
{
    d_func()->init();
    setText(text);
}

QtMaterialCheckBox::~QtMaterialCheckBox()
{
}
