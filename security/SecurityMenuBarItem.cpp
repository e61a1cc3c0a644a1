/*
 * Shows the zones, logs and SOS icons and turns presses on them into page changes or a panic. The
 * labels' mouse events arrive through eventFilter: zones and logs open their page on the press
 * itself, while SOS starts a one-second timer. Its ticks run slotsDelayPanic, which counts up and
 * finally emits mode 4 for the panel to act on. Both a press and a release go through resetCount,
 * so each hold counts from zero.
 */
#include "security/SecurityMenuBarItem.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

#include "items/ColorLabel.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialLabel.h"
#include "operate/RoomDevices.h"
#include "store/QueryHelpers.h"

namespace
{
QtMaterialLabel* iconLabel(const char* picture, const QString& tip, int size, QWidget* parent)
{
    auto* label = new QtMaterialLabel(parent);
    label->setFixedSize(size, size);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    label->setToolTip(tip);
    return label;
}
} // namespace

SecurityMenuBarItem::SecurityMenuBarItem(int roomId, QWidget* parent) : QWidget(parent), roomId(roomId)
{
    setFixedHeight(60);
    zonesLabel = iconLabel(":/myImages/png/icon-security-zones.png", tr("Security Zones"), 36, this);
    logsLabel = iconLabel(":/myImages/png/icon-security-log.png", tr("Security Logs"), 36, this);
    sosLabel = iconLabel(":/myImages/png/icon-security-sos.png", tr("Security Panic"), 48, this);
    countLabel = new ColorLabel(this);
    countLabel->hide();
    zonesLabel->installEventFilter(this);
    logsLabel->installEventFilter(this);
    sosLabel->installEventFilter(this);
    // The panic counts while the icon is held, by a finger that shifts or trembles too; a drag
    // after the press stops it.
    QtMaterialCanvas::setHoldsLongPress(sosLabel);
    connect(&panicTimer, &QTimer::timeout, this, &SecurityMenuBarItem::slotsDelayPanic);

    auto* inner = new QGridLayout;
    inner->setSpacing(20);
    inner->addWidget(zonesLabel, 0, 0);
    inner->addWidget(logsLabel, 0, 1);
    inner->addWidget(countLabel, 0, 2);
    // The empty column 3 and row 1 take the spare space, which keeps the icons together at the top
    // left.
    inner->setColumnStretch(3, 1);
    inner->setRowStretch(1, 1);
    auto* outer = new QGridLayout;
    outer->setSpacing(20);
    outer->addLayout(inner, 0, 0);
    outer->addWidget(sosLabel, 0, 1, Qt::AlignRight);
    outer->setRowStretch(1, 1);
    setLayout(outer);
}

// Also runs on a press, so a count whose release never arrived cannot carry over into the next
// hold.
void SecurityMenuBarItem::resetCount()
{
    panicTimer.stop();
    panicCount = 0;
    countLabel->hide();
}

bool SecurityMenuBarItem::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == zonesLabel || watched == logsLabel || watched == sosLabel;
    if (ours && event->type() == QEvent::MouseButtonPress) {
        resetCount();
        const QString room = QString::number(roomId);
        if (watched == zonesLabel) {
            emit gl_socket.signalsPageIdChanged("Security Zones", "Security Zones", room, "0");
        } else if (watched == logsLabel) {
            emit gl_socket.signalsPageIdChanged("Security Logs", "Security Logs", room, "0");
        } else if (isRecordExist(RoomDevices::securityModuleTest, {roomId})) {
            // The count starts only if the room has a security module; SecurityItem tests this
            // again when the panic signal comes.
            countLabel->setText("0");
            countLabel->show();
            panicTimer.start(1000);
        } else {
            emit gl_socket.signalsInformation(tr("Please add the security information."));
        }
    } else if (ours && event->type() == QEvent::MouseButtonRelease) {
        resetCount();
    }
    // The event is only observed, not consumed, so the label still gets its own press and release.
    return QWidget::eventFilter(watched, event);
}

// Ticks one to four show 1 to 4; the fifth finds panicCount at 4 and raises the panic, about five
// seconds after the press. The timer repeats, so it must stop before the signal goes out, or
// holding on would raise the panic again each second.
void SecurityMenuBarItem::slotsDelayPanic()
{
    if (panicCount > 3) {
        panicTimer.stop();
        countLabel->hide();
        emit signalsModeChanged(4);
        return;
    }
    ++panicCount;
    countLabel->setText(QString::number(panicCount));
}
