/*
 * Builds a radio button on the checkable base by swapping two icons: one grows to 24 while the
 * other shrinks to 0 as the state machine moves between checked and unchecked. init() gives the
 * states their target values and adds the animations between them. applyLook() sets the same look
 * directly from the button's current state, and assignColors() renews the colours that the states
 * hold.
 */
#include "material/QtMaterialRadioButton.h"
#include "material/QtMaterialRadioButton_p.h"

#include "material/QtMaterialCheckableIcon.h"

#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

QtMaterialRadioButtonPrivate::QtMaterialRadioButtonPrivate(QtMaterialRadioButton *q)
    : QtMaterialCheckablePrivate(q)
{
}

QtMaterialRadioButtonPrivate::~QtMaterialRadioButtonPrivate()
{
}

void QtMaterialRadioButtonPrivate::init()
{
    Q_Q(QtMaterialRadioButton);

    // Makes Qt uncheck the other auto-exclusive siblings when this button is checked.
    q->setAutoExclusive(true);

    q->setCheckedIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_radio_button_checked_24px.svg")));
    q->setUncheckedIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_radio_button_unchecked_24px.svg")));

    // Each state sets both icons, 24 for the one shown and 0 for the other. The disabled states
    // repeat the sizes so that a disabled button still shows whether it is checked.
    uncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    uncheckedState->assignProperty(uncheckedIcon, "iconSize", 24);
    disabledUncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    disabledUncheckedState->assignProperty(uncheckedIcon, "iconSize", 24);
    checkedState->assignProperty(uncheckedIcon, "iconSize", 0);
    checkedState->assignProperty(checkedIcon, "iconSize", 24);
    disabledCheckedState->assignProperty(uncheckedIcon, "iconSize", 0);
    disabledCheckedState->assignProperty(checkedIcon, "iconSize", 24);

    uncheckedState->assignProperty(checkedIcon, "opacity", 0);
    uncheckedState->assignProperty(uncheckedIcon, "opacity", 1);
    checkedState->assignProperty(uncheckedIcon, "opacity", 0);
    checkedState->assignProperty(checkedIcon, "opacity", 1);

    checkedIcon->setIconSize(0);

    assignColors();

    // The letter picks the icon, "c" for checked and "u" for unchecked. A default animation serves
    // whichever transition changes its property, so these four cover both directions.
    const char *const properties[][2] = {{"c", "iconSize"}, {"u", "iconSize"}, {"u", "opacity"}, {"c", "opacity"}};
    for (const auto &p : properties) {
        QtMaterialCheckableIcon *target = p[0][0] == 'c' ? checkedIcon : uncheckedIcon;
        QPropertyAnimation *animation = new QPropertyAnimation(target, p[1], q);
        animation->setDuration(250);
        stateMachine->addDefaultAnimation(animation);
    }

    applyLook();
}

void QtMaterialRadioButtonPrivate::assignColors()
{
    Q_Q(QtMaterialRadioButton);
    // A state stores the colour's value, not a link to the getter, so a later colour change needs
    // this method again. Assigning the same property twice replaces the earlier value.
    checkedState->assignProperty(checkedIcon, "color", q->checkedColor());
    checkedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
    uncheckedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
}

void QtMaterialRadioButtonPrivate::applyLook()
{
    Q_Q(QtMaterialRadioButton);
    // The base goes first so that the sizes set below have the last word.
    QtMaterialCheckablePrivate::applyLook();
    const bool checked = q->isChecked();
    checkedIcon->setIconSize(checked ? 24 : 0);
    uncheckedIcon->setIconSize(checked ? 0 : 24);
    if (q->isEnabled() && checked)
        uncheckedIcon->setColor(q->uncheckedColor());
}

// The private object is created before the base class is constructed, so init(), which calls
// methods of the button, has to wait for the constructor body.
QtMaterialRadioButton::QtMaterialRadioButton(QWidget *parent)
    : QtMaterialCheckable(*new QtMaterialRadioButtonPrivate(this), parent)
{
    d_func()->init();
}

QtMaterialRadioButton::QtMaterialRadioButton(const QString &text, QWidget *parent)
    : QtMaterialCheckable(*new QtMaterialRadioButtonPrivate(this), parent)
{
    d_func()->init();
    setText(text);
}

QtMaterialRadioButton::~QtMaterialRadioButton()
{
}

void QtMaterialRadioButton::setupProperties()
{
    Q_D(QtMaterialRadioButton);
    QtMaterialCheckable::setupProperties();
    d->assignColors();
}
