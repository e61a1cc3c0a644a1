/*
 * Paints an alarm page with a pulsing circle and a slider, and emits signalsPageBack with the room
 * when the knob reaches the track's end. A 100 ms timer advances pulse and requests a repaint.
 * paintEvent also sets the geometry: it places track from the current size and puts the knob at
 * its start unless a drag is on. The mouse handlers rely on those rectangles, so no drag can start
 * before the first paint.
 */
#include "security/PageSecurityPanic.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

#include "items/ReadingText.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"

namespace Ui {

// The page's empty form.
class PageSecurityPanic
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageSecurityPanic"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

PageSecurityPanic::PageSecurityPanic(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
    , ui(new Ui::PageSecurityPanic)
{
    ui->setupUi(this);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            [this](QString prm1, QString) { slotsPageEnter(prm1); });
    connect(&pulseTimer, &QTimer::timeout, this, &PageSecurityPanic::slotsDrawEllipse);
    pulseTimer.start(100);
}

PageSecurityPanic::~PageSecurityPanic()
{
    delete ui;
}

void PageSecurityPanic::slotsPageEnter(QString room)
{
    if (isVisible())
        roomId = room.toInt();
}

void PageSecurityPanic::slotsDrawEllipse()
{
    // Steps run from 0 to 10, so a pulse takes eleven ticks, about 1.1 seconds.
    pulse = pulse < 10 ? pulse + 1 : 0;
    update();
}

// Fades as the circle grows: step 0 gives 150, step 5 gives 100 and step 10 gives 50.
int PageSecurityPanic::pulseAlpha(int step)
{
    const float s = 1.5f - float(step) / 10.0f;
    return int(std::floor(100.0f * s));
}

// Step 0 gives 85, step 5 gives 128 and step 10 gives 256. Steps must stay below 15, where the
// divisor reaches zero.
int PageSecurityPanic::pulseDiameter(int step)
{
    const float s = 1.5f - float(step) / 10.0f;
    return int(std::floor(128.0f / s));
}

void PageSecurityPanic::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    painter.setClipPath(clip);

    drawReadingText(painter, QRect(0, 20, w, 30), Qt::AlignCenter, tr("Please keep calm,help is on the way"),
                    Material::FontBody1, Qt::white, w);

    const int d = pulseDiameter(pulse);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0, pulseAlpha(pulse)));
    painter.drawEllipse(QRect((w - d) / 2, (h - d) / 2, d, d));

    painter.drawPixmap(QRect((w - 192) / 2, (h - 192) / 2, 192, 192), QPixmap(":/myImages/png/icon-security-sos.png"));

    track = QRect((w - 400) / 2, h - 61, 400, 50);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, 10, 10);
    drawReadingText(painter, track, Qt::AlignCenter, tr("Slide to disarm"), Material::FontBody1, Qt::white, 400);

    if (!dragging)
        knobToStart();
    painter.drawPixmap(knob, QPixmap(dragging ? ":/myImages/png/icon-security-unlock.png"
                                              : ":/myImages/png/icon-security-lock.png"));
    // A widget takes one active painter at a time, so this one ends before the base class paints.
    painter.end();
    MyDialog::paintEvent(event);
}

void PageSecurityPanic::knobToStart()
{
    // The 9 pixels centre the 32 pixel knob in the 50 pixel track.
    knob = QRect(track.left() + 20, track.top() + 9, 32, 32);
}

void PageSecurityPanic::followPointer(int x)
{
    knob = QRect(x - 16, track.top() + 9, 32, 32);
    update();
}

bool PageSecurityPanic::event(QEvent* event)
{
    if (event->type() == QtMaterialCanvas::DragStart::eventType()) {
        // The event counts as handled either way; its accepted flag carries the answer.
        event->setAccepted(onKnob(static_cast<QtMaterialCanvas::DragStart*>(event)->pos()));
        return true;
    }
    return MyDialog::event(event);
}

void PageSecurityPanic::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton && onKnob(p)) {
        dragging = true;
        followPointer(p.x());
        event->accept();
        return;
    }
    MyDialog::mousePressEvent(event);
}

void PageSecurityPanic::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    if (dragging && (track.contains(p) || pastEnd(p))) {
        // Past the end the knob is pinned so that atEnd holds: with track.right() at 500, x is 485
        // and the knob spans 469 to 500.
        followPointer(pastEnd(p) ? track.right() - 15 : p.x());
        if (atEnd()) {
            // Cleared before the emit, so the release that follows does not emit a second time.
            dragging = false;
            emit gl_socket.signalsPageBack(roomId);
        }
    }
    MyDialog::mouseMoveEvent(event);
}

void PageSecurityPanic::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging) {
        // The release point is tested too, since a fast slide can end beyond the track with no
        // move event there.
        const bool end = atEnd() || pastEnd(event->localPos().toPoint());
        dragging = false;
        // Back at once, also on a page hidden meanwhile (which paints only when shown again).
        knobToStart();
        if (end)
            emit gl_socket.signalsPageBack(roomId);
        update();
    }
    MyDialog::mouseReleaseEvent(event);
}
