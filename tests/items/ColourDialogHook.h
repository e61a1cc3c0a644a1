#pragma once

// Runs a step on the colour dialog of a light from the dialog's own modal loop: the dialog's
// first Show event queues it, and the queue is first served once exec() runs.

#include <QApplication>
#include <QEvent>
#include <functional>

#include "items/ColorSelectDlg.h"

class ColourDialogStep : public QObject
{
public:
    explicit ColourDialogStep(std::function<void(ColorSelectDlg*)> step) : m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    bool ran() const { return !m_step; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !m_step)
            return false;
        if (auto* dialog = qobject_cast<ColorSelectDlg*>(watched)) {
            QMetaObject::invokeMethod(dialog, [dialog, step = std::move(m_step)] { step(dialog); },
                                      Qt::QueuedConnection);
            m_step = nullptr;
        }
        return false;
    }

private:
    std::function<void(ColorSelectDlg*)> m_step;
};
