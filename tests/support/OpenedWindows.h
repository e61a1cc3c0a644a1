#pragma once

// Every window or dialog shown while it lives, other than the ones it was told to leave, is
// written down and closed again (a dialog rejected from its own loop), so that a step that opens
// one never waits on it.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class OpenedWindows : public QObject
{
public:
    explicit OpenedWindows(QList<QWidget*> leave = {}) : m_leave(std::move(leave)) { qApp->installEventFilter(this); }
    ~OpenedWindows() override { qApp->removeEventFilter(this); }

    // The class names (and titles) of the windows shown, in order.
    QStringList opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || m_leave.contains(widget)
            || widget->windowType() == Qt::ToolTip)
            return false;
        m_opened << QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->windowTitle());
        QPointer<QWidget> shown = widget;
        QMetaObject::invokeMethod(
            this,
            [shown] {
                if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                    dialog->reject();
                else if (shown)
                    shown->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QList<QWidget*> m_leave;
    QStringList m_opened;
};
