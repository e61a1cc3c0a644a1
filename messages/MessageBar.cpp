#include "messages/MessageBar.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "messages/MessageItem.h"
#include "messages/MessageLookups.h"

#include <QAudioDeviceInfo>
#include <QGridLayout>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>
#include "shell/RoundedBackground.h"

MessageBar::MessageBar(QWidget* parent)
    : QWidget(parent)
    , alarmDlg(nullptr)
{
    // The pop-up is a window of its own but never keeps the program running.
    alarmDlg.setAttribute(Qt::WA_QuitOnClose, false);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    QtMaterialCanvas* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setFixedHeight(200);

    connect(&gl_socket, &BroadcastSocket::signalsAppendMessage, this, &MessageBar::slotsAppendMessage);
    connect(&gl_socket, &BroadcastSocket::signalsRemoveMessage, this, &MessageBar::slotsRemoveMessage);
}

MessageBar::~MessageBar() = default;

QGridLayout* MessageBar::grid() const
{
    return qobject_cast<QGridLayout*>(groupBox->layout());
}

QList<MessageItem*> MessageBar::items() const
{
    QList<MessageItem*> rows;
    QGridLayout* layout = grid();
    if (!layout)
        return rows;
    for (MessageItem* item : groupBox->findChildren<MessageItem*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (layout->indexOf(item) >= 0)
            rows.append(item);
    }
    return rows;
}

void MessageBar::setSoundPlayer(SoundPlayer player)
{
    soundPlayer = std::move(player);
}

void MessageBar::slotsAppendMessage(universalSwitchMessage msg)
{
    if (static_cast<unsigned>(msg.message_status) > 1)
        return;
    messageRecord record;
    if (!loadMessageRecord(msg.id, record))
        return;

    bool replaced = false;
    if (grid()) {
        for (MessageItem* item : items()) {
            if (item->getMessageRecord().id == record.id) {
                item->setMessageRecord(record);
                replaced = true;
                break;
            }
        }
    }

    if (!replaced) {
        QGridLayout* layout = grid();
        if (!layout) {
            layout = new QGridLayout();
            layout->setSizeConstraint(QLayout::SetNoConstraint);
            layout->setSpacing(20);
            groupBox->setLayout(layout);
        }
        // The row after the last one used; an empty grid reports one row.
        const int row = layout->rowCount() - 1;
        layout->setRowStretch(row, 0);
        layout->addWidget(new MessageItem(record, nullptr), row, 0);
        layout->setRowStretch(row + 1, 1);

        if (msg.message_type == 1) {
            if (alarmDlg.isVisible()) {
                alarmDlg.append(record);
            } else {
                alarmDlg.clear();
                alarmDlg.append(record);
                alarmDlg.show();
            }
        }
    }

    playSound(msg.message_type == 1 ? alarmSound() : serviceSound());
}

void MessageBar::slotsRemoveMessage(int value, int type)
{
    QGridLayout* layout = grid();
    if (!layout)
        return;
    for (MessageItem* item : items()) {
        const messageRecord record = item->getMessageRecord();
        int field = record.id;
        if (type == 1)
            field = record.room_id;
        else if (type == 2)
            field = record.panel_id;
        else if (type == 3)
            field = record.message_id;
        if (field != value)
            continue;
        layout->removeWidget(item);
        item->hide();
        item->deleteLater();
        if (type < 1 || type > 3)
            break;
    }
}

void MessageBar::playSound(const QString& path)
{
    if (soundPlayer) {
        soundPlayer(path);
        return;
    }
    if (QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty())
        return;
    QSoundEffect*& effect = path == alarmSound() ? alarmEffect : serviceEffect;
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl("qrc" + path));
    }
    effect->stop();
    effect->play();
}

void MessageBar::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(61, 83, 102));
    QWidget::paintEvent(event);
}
