#pragma once

// Runs an action inside the event loop of a dialog once it shows.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

// Runs an action inside the run of the first dialog of the type shown from now on.
template<typename Dialog>
class WhenShown : public QObject
{
public:
    explicit WhenShown(std::function<void(Dialog*)> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_started && qobject_cast<Dialog*>(watched)) {
            m_started = true;
            QPointer<Dialog> dialog = static_cast<Dialog*>(watched);
            QTimer::singleShot(0, this, [this, dialog] {
                m_ran = true;
                if (dialog)
                    m_action(dialog);
            });
        }
        return false;
    }

private:
    std::function<void(Dialog*)> m_action;
    bool m_started = false;
    bool m_ran = false;
};
