#include "shell/MyDialog.h"

#include "material/QtMaterialSnackbar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The key stroke under way: the key last pressed (not repeated) and the window its press went
// to. The presses the system repeats while the key is held are the same stroke, not new ones:
// - When the window closes before the key is let go (a dialog that Return answered), the rest
//   of the stroke (its repeats and its release) reaches nothing: one stroke answers one dialog.
// - Return and Enter act once a stroke wherever they go, also in a window that stays open (a
//   form that refused what was typed): their repeats reach nothing. Other keys repeat (a letter
//   held in a field types on).
// A held key's repeats do not always come marked as repeats: an X server repeats a key as a
// release and a press at one and the same time, and the platform marks the pair only when it
// sees both at once. The release of such a pair comes first and looks like the key let go; the
// press at its time, of the same key, is the key still held, not a new stroke.
class KeyStroke : public QObject
{
public:
    static KeyStroke& instance()
    {
        static KeyStroke* stroke = [] {
            auto* made = new KeyStroke;
            qApp->installEventFilter(made);
            return made;
        }();
        return *stroke;
    }

    void windowClosing(const QWidget* window)
    {
        if (m_key != 0 && !m_released && m_window == window)
            m_kept = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool answers = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool repeat = key->key() == m_key ? key->isAutoRepeat() || repeatedAfterRelease(key)
                                                : answers && key->isAutoRepeat();
        if (repeat) {
            if (!m_kept && !answers)
                return false;
            // Taken whole: no shortcut acts on it either.
            if (type == QEvent::ShortcutOverride)
                key->accept();
            return true;
        }
        if (type == QEvent::KeyPress && watched->isWidgetType()) {
            m_key = key->key();
            m_scanCode = key->nativeScanCode();
            m_window = static_cast<QWidget*>(watched)->window();
            m_kept = false;
            m_released = false;
        } else if (type == QEvent::KeyRelease && key->key() == m_key) {
            // Let go, or a repeat whose press follows at the same time: the stroke goes on until
            // a press that is no repeat starts another one.
            m_released = true;
            m_releasedAt = key->timestamp();
            return m_kept;
        }
        return false;
    }

private:
    // The press of a release and press the system made at one time for the key still held.
    bool repeatedAfterRelease(const QKeyEvent* key) const
    {
        return key->type() != QEvent::KeyRelease && m_released && m_scanCode != 0
            && key->nativeScanCode() == m_scanCode && key->timestamp() == m_releasedAt;
    }

    int m_key = 0;
    quint32 m_scanCode = 0;
    QPointer<QWidget> m_window;
    bool m_kept = false;
    // The stroke's key was last seen let go (or its repeat's release, that came first), and when.
    bool m_released = false;
    ulong m_releasedAt = 0;
};

// A field the user can type into.
bool isTextField(const QWidget* widget)
{
    if (!widget->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

} // namespace

MyDialog::MyDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    init();
}

MyDialog::MyDialog(QString id, QString name, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    init();
    pageId = id;
    pageName = name;
}

void MyDialog::init()
{
    initializing = false;
    snackbar = new QtMaterialSnackbar(nullptr);
    snackbar->setParent(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);
    connect(this, &MyDialog::signalsInformation, this, &MyDialog::slotsInformation);
    KeyStroke::instance(); // follows the keys from the first page or dialog on
}

MyDialog::~MyDialog() = default;

QString MyDialog::getId() const
{
    return pageId;
}

QString MyDialog::getName() const
{
    return pageName;
}

void MyDialog::setName(QString name)
{
    pageName = name;
}

void MyDialog::startRefresh()
{
}

void MyDialog::setVisible(bool visible)
{
    if (visible && isWindow() && !isVisible())
        prepareKeys();
    if (!visible && isWindow() && isVisible())
        KeyStroke::instance().windowClosing(this);
    QDialog::setVisible(visible);
}

void MyDialog::prepareKeys()
{
    QWidget* first = nullptr;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (widget->window() == this && widget->isVisibleTo(this) && isTextField(widget)) {
            first = widget;
            break;
        }
    }
    if (!first)
        return;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->window() == this)
            button->setAutoDefault(false);
    }
    QWidget* focused = focusWidget();
    if (!focused || !isTextField(focused))
        first->setFocus(Qt::ActiveWindowFocusReason);
}

void MyDialog::slotsInformation(QString info)
{
    if (isVisible())
        snackbar->addMessage(info);
}

void MyDialog::keyPressEvent(QKeyEvent* event)
{
    if (!isWindow()) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Enter:
        case Qt::Key_Return:
            event->ignore();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}
