/*
 * Shows one schedule entry as a row and lets a press edit it in a modal dialog. An accepted edit
 * is shown at once and announced by signalsACScheduleEdit, while the record before it is kept for
 * revertEdit(). The dialog runs its own event loop inside slotsPressed(), so event() holds back a
 * deletion of the row until the dialog has returned.
 */
#include "ScheduleACItem.h"

#include <QEvent>
#include <QGridLayout>

#include "ACScheduleDlg.h"
#include "ScheduleCodec.h"
#include "material/QtMaterialLabel.h"

ScheduleACItem::ScheduleACItem(schedule _schedule, int unit, QWidget* parent)
    : DynamicWidget(QColor(0x3D, 0x53, 0x66), parent)
    , m_schedule(_schedule)
    , m_beforeEdit(_schedule)
    , m_unit(unit)
{
    labelTemperature = new QtMaterialLabel("", Material::FontH2, this);
    labelTime = new QtMaterialLabel("", Material::FontH4, this);
    labelRepeat = new QtMaterialLabel("", this);
    labelOnOff = new QtMaterialLabel("", this);
    labelOnOff->setFixedSize(64, 36);
    labelOnOff->setScaledContents(true);

    QGridLayout* grid1 = new QGridLayout;
    grid1->setSizeConstraint(QLayout::SetNoConstraint);
    grid1->setSpacing(20);
    grid1->addWidget(labelTemperature, 0, 0);
    grid1->addWidget(labelTime, 0, 1, Qt::AlignRight);
    grid1->setRowStretch(1, 1);

    QGridLayout* grid2 = new QGridLayout;
    grid2->setSizeConstraint(QLayout::SetNoConstraint);
    grid2->setSpacing(20);
    grid2->addWidget(labelRepeat, 0, 0);
    grid2->addWidget(labelOnOff, 0, 1, Qt::AlignRight);
    grid2->setRowStretch(1, 1);

    QGridLayout* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetDefaultConstraint);
    grid->setSpacing(20);
    grid->addLayout(grid1, 0, 0);
    grid->addLayout(grid2, 1, 0, Qt::AlignBottom);
    grid->setRowStretch(0, 1);
    setFixedHeight(220);

    updateStatus();
    connect(this, &DynamicWidget::signalsPressed, this, &ScheduleACItem::slotsPressed);
}

QString ScheduleACItem::repeatText(unsigned char weekDays)
{
    const QStringList names = {tr("Sun;"), tr("Mon;"), tr("Tues;"), tr("Wed;"), tr("Thur;"), tr("Fri;"), tr("Sat;")};
    // Bit 0 is Sunday, so 0x22 (bits 1 and 5) gives "Repeat:Mon;Fri;".
    return QString("Repeat:%1").arg(ScheduleCodec::dayList(weekDays, names));
}

QString ScheduleACItem::temperatureText() const
{
    return labelTemperature->text();
}

QString ScheduleACItem::timeText() const
{
    return labelTime->text();
}

QString ScheduleACItem::repeatText() const
{
    return labelRepeat->text();
}

// Must follow every change of m_schedule, as the labels and m_on are copies of it. The unit picks
// the sign only; the temperature number is not converted.
void ScheduleACItem::updateStatus()
{
    labelTemperature->setText(QString("%1%2").arg(m_schedule.temperature).arg(m_unit > 0 ? "°F" : "°C"));
    labelTime->setText(ScheduleCodec::timeText(m_schedule));
    labelRepeat->setText(repeatText(m_schedule.week_days));
    m_on = m_schedule.state != 0;
    labelOnOff->setPixmap(QPixmap(m_on ? ":/myImages/png/icon_checkbox_on.png" : ":/myImages/png/icon_checkbox_off.png"));
}

// Goes back one accepted edit and emits nothing. Before the first edit both records are equal, so
// nothing changes.
void ScheduleACItem::revertEdit()
{
    m_schedule = m_beforeEdit;
    updateStatus();
}

bool ScheduleACItem::event(QEvent* event)
{
    // The dialog's event loop may take the row out of the page; it goes once the dialog is done.
    if (event->type() == QEvent::DeferredDelete && m_editing) {
        // Returning true keeps the event from QObject, which would delete the row while
        // slotsPressed() is still on the stack.
        m_deleteAfterEdit = true;
        return true;
    }
    return DynamicWidget::event(event);
}

void ScheduleACItem::slotsPressed()
{
    // No parent is given: a dialog on the stack must not be deleted as a child of another widget.
    ACScheduleDlg dlg(nullptr);
    dlg.m_unit = m_unit;
    dlg.m_schedule = m_schedule;
    dlg.m_edit = true;
    dlg.initDlgCtrl();
    m_editing = true;
    const int result = dlg.exec();
    m_editing = false;
    if (result == QDialog::Accepted) {
        // The old record is saved before it is overwritten, and the signal comes last, so a
        // receiver that calls revertEdit() at once finds both records in place.
        m_beforeEdit = m_schedule;
        m_schedule = dlg.m_schedule;
        updateStatus();
        emit signalsACScheduleEdit(m_schedule);
    }
    // The swallowed deletion does not come back by itself, so it is requested again; m_editing is
    // false by now and event() lets it through.
    if (m_deleteAfterEdit)
        deleteLater();
}
