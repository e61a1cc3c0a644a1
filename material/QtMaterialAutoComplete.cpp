/*
 * Filters a string list by the typed text and offers the matches in a menu below the field. Each
 * user edit runs updateResults, which adjusts the number of buttons in the menu, labels them and
 * signals the state machine to open or close. The state machine shows, hides and fades the menu. A
 * separate frame behind the menu paints the white ground and carries the shadow, and eventFilter
 * keeps it in step with the menu. The same filter turns a mouse press on an entry into the new
 * field text, the itemSelected signal and a fade-out.
 */
#include "material/QtMaterialAutoComplete.h"
#include "material/QtMaterialAutoComplete_p.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QVBoxLayout>

QtMaterialAutoCompletePrivate::QtMaterialAutoCompletePrivate(QtMaterialAutoComplete *q)
    : QtMaterialTextFieldPrivate(q)
{
}

QtMaterialAutoCompletePrivate::~QtMaterialAutoCompletePrivate() = default;

void QtMaterialAutoCompletePrivate::init()
{
    Q_Q(QtMaterialAutoComplete);

    menu = new QWidget;
    frame = new QWidget;
    // The machine is a child of the menu and is deleted with it.
    stateMachine = new QtMaterialAutoCompleteStateMachine(menu);
    menuLayout = new QVBoxLayout;
    maxWidth = 0;

    menu->setParent(q->parentWidget());
    frame->setParent(q->parentWidget());

    menu->installEventFilter(q);
    frame->installEventFilter(q);

    QGraphicsDropShadowEffect *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(11);
    effect->setColor(QColor(0, 0, 0, 50));
    effect->setOffset(0, 3);

    // A widget holds one graphics effect at a time, and the state machine has already put its
    // opacity effect on the menu, so the shadow goes on the frame.
    frame->setGraphicsEffect(effect);
    frame->setVisible(false);

    menu->setLayout(menuLayout);
    menu->setVisible(false);

    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);

    // textEdited fires for user edits but not for setText, so picking an entry does not start a
    // new search.
    QObject::connect(q, &QLineEdit::textEdited, q, &QtMaterialAutoComplete::updateResults);

    stateMachine->start();
}

QtMaterialAutoComplete::QtMaterialAutoComplete(QWidget *parent)
    : QtMaterialTextField(*new QtMaterialAutoCompletePrivate(this), parent)
{
    d_func()->init();
}

QtMaterialAutoComplete::~QtMaterialAutoComplete()
{
    Q_D(QtMaterialAutoComplete);
    if (d->stateMachine) {
        d->stateMachine->stop();
    }
    // Menu and frame sit on the parent widget; they go with the field.
    QWidget *menu = d->menu;
    QWidget *frame = d->frame;
    // Cleared before the deletes, so that events arriving while the widgets go down find null in
    // event and eventFilter and pass to the base class.
    d->menu = nullptr;
    d->frame = nullptr;
    delete menu;
    delete frame;
}

void QtMaterialAutoComplete::setDataSource(const QStringList &data)
{
    Q_D(QtMaterialAutoComplete);
    // An open menu keeps its entries; the new list counts from the next edit.
    d->dataSource = data;
    update();
}

void QtMaterialAutoComplete::updateResults(QString text)
{
    Q_D(QtMaterialAutoComplete);

    if (!d->menu || !d->stateMachine) {
        return;
    }

    QStringList results;
    const QString trimmed(text.trimmed());

    if (!trimmed.isEmpty()) {
        const QString lookup(trimmed.toLower());
        for (const QString &entry : qAsConst(d->dataSource)) {
            if (entry.toLower().indexOf(lookup) != -1) {
                results.push_back(entry);
            }
        }
    }

    const QFont font = QtMaterialStyle::instance().themeFont(Material::FontBody1);
    // Existing buttons are reused: with 2 buttons and 5 matches diff is 3 and three are added;
    // with 1 match after that it is -4 and four are removed. The remaining buttons get new texts
    // below, so it does not matter which ones go.
    const int diff = results.length() - d->menuLayout->count();

    if (diff > 0) {
        for (int c = 0; c < diff; ++c) {
            QtMaterialFlatButton *item = new QtMaterialFlatButton;
            item->setFont(font);
            item->setTextAlignment(Qt::AlignLeft);
            item->setCornerRadius(0);
            item->setHaloVisible(false);
            item->setFixedHeight(50);
            item->setOverlayStyle(Material::OverlayTinted);
            d->menuLayout->addWidget(item);
            item->installEventFilter(this);
        }
    } else if (diff < 0) {
        for (int c = 0; c < -diff; ++c) {
            // takeAt only detaches the item, so the widget and the item are each deleted here.
            QLayoutItem *item = d->menuLayout->takeAt(0);
            if (item) {
                delete item->widget();
                delete item;
            }
        }
    }

    d->maxWidth = 0;
    const QFontMetrics metrics(font);

    for (int i = 0; i < results.count(); ++i) {
        QLayoutItem *item = d->menuLayout->itemAt(i);
        QtMaterialFlatButton *widget = item ? qobject_cast<QtMaterialFlatButton *>(item->widget()) : nullptr;
        if (widget) {
            const QString result = results.at(i);
            widget->setText(result);
            d->maxWidth = qMax(d->maxWidth, metrics.boundingRect(result).width());
        }
    }

    // Sent on every edit; the machine ignores a signal that has no transition from its current
    // state, such as shouldOpen while open.
    if (!results.count()) {
        emit d->stateMachine->shouldClose();
    } else {
        emit d->stateMachine->shouldOpen();
    }

    // 50 matches the fixed height of a button, and the layout has no margins or spacing: 3 matches
    // give 150. The width is at least that of the field; a widest text of 180 in a field 150 wide
    // gives 204.
    d->menu->setFixedHeight(results.length() * 50);
    d->menu->setFixedWidth(qMax(d->maxWidth + 24, width()));
    d->menu->update();
}

bool QtMaterialAutoComplete::event(QEvent *event)
{
    Q_D(QtMaterialAutoComplete);

    if (!d->menu || !d->frame) {
        return QtMaterialTextField::event(event);
    }

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // pos() is in the coordinates of the shared parent, so it fits the menu too: a field at
        // (10, 20) with height 40 puts the menu at (10, 66).
        d->menu->move(pos() + QPoint(0, height() + 6));
        break;
    case QEvent::ParentChange: {
        QWidget *widget = parentWidget();
        if (widget) {
            d->menu->setParent(widget);
            d->frame->setParent(widget);
        }
        break;
    }
    default:
        break;
    }
    return QtMaterialTextField::event(event);
}

bool QtMaterialAutoComplete::eventFilter(QObject *watched, QEvent *event)
{
    Q_D(QtMaterialAutoComplete);

    if (!d->menu || !d->frame) {
        return QtMaterialTextField::eventFilter(watched, event);
    }

    if (d->frame == watched) {
        if (QEvent::Paint == event->type()) {
            QPainter painter(d->frame);
            painter.fillRect(d->frame->rect(), Qt::white);
        }
    } else if (d->menu == watched) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            d->frame->setGeometry(d->menu->geometry());
            break;
        case QEvent::Show:
            d->frame->show();
            // The frame has the same geometry, so the menu must be raised above it or the white
            // ground could cover the entries.
            d->menu->raise();
            break;
        case QEvent::Hide:
            d->frame->hide();
            break;
        default:
            break;
        }
    } else if (QEvent::MouseButtonPress == event->type() && d->stateMachine) {
        emit d->stateMachine->shouldFade();
        if (QAbstractButton *button = qobject_cast<QAbstractButton *>(watched)) {
            const QString text(button->text());
            // This does not run updateResults, so the pressed button is not deleted in the middle
            // of its own event.
            setText(text);
            emit itemSelected(text);
        }
    }
    return QtMaterialTextField::eventFilter(watched, event);
}

QtMaterialAutoCompleteStateMachine::QtMaterialAutoCompleteStateMachine(QWidget *menu)
    : QStateMachine(menu),
      m_menu(menu),
      m_closedState(new QState),
      m_openState(new QState),
      m_closingState(new QState)
{
    Q_ASSERT(menu);

    m_effect = new QGraphicsOpacityEffect;
    m_menu->setGraphicsEffect(m_effect);

    addState(m_closedState);
    addState(m_openState);
    addState(m_closingState);
    setInitialState(m_closedState);

    QSignalTransition *transition;

    transition = new QSignalTransition(this, SIGNAL(shouldOpen()));
    transition->setTargetState(m_openState);
    m_closedState->addTransition(transition);

    transition = new QSignalTransition(this, SIGNAL(shouldClose()));
    transition->setTargetState(m_closedState);
    m_openState->addTransition(transition);

    transition = new QSignalTransition(this, SIGNAL(shouldFade()));
    transition->setTargetState(m_closingState);
    m_openState->addTransition(transition);

    m_closedState->assignProperty(menu, "visible", false);
    m_openState->assignProperty(menu, "visible", true);

    m_openState->assignProperty(m_effect, "opacity", 1);
    // Closing assigns no value to visible, so the menu stays on screen while it fades, until the
    // closed state hides it.
    m_closingState->assignProperty(m_effect, "opacity", 0);
    m_closedState->assignProperty(m_effect, "opacity", 0);

    QPropertyAnimation *animation = new QPropertyAnimation(m_effect, "opacity", this);
    animation->setDuration(240);
    addDefaultAnimation(animation);

    // The same animation also finishes after opening, but this transition belongs to the closing
    // state and does nothing in the others.
    transition = new QSignalTransition(animation, SIGNAL(finished()));
    transition->setTargetState(m_closedState);
    m_closingState->addTransition(transition);
}
