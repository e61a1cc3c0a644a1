#pragma once

#include <QList>
#include <QRect>

#include "messages/MessageLookups.h"
#include "shell/DynamicWidget.h"
#include "store/Records.h"

// One received panel message as a 40-pixel pressable row: picture, receiving time, room,
// panel, message, type and status. A press opens the message editor, or in selection mode
// toggles the tick.
class MessageItem : public DynamicWidget
{
    Q_OBJECT

public:
    MessageItem(messageRecord record, QWidget* parent);

    messageRecord getMessageRecord() const;
    void setMessageRecord(messageRecord record);
    bool isChecked() const;
    bool isCheckBoxVisible() const { return checkBoxVisible; }

    // The pen colour of the record's texts.
    QColor textColor() const;

    // The texts drawn for the record: read when first drawn and again after the record or the
    // page changed (messages, rooms and panels are edited on pages of their own), never per paint.
    const MessageTexts& texts();

    // The rectangles of the time, room, panel, message, type and status texts in a row of
    // width w and height h, left to right, none overlapping another.
    static QList<QRect> columns(int w, int h);

public slots:
    void slotsUpdateMessage(messageRecord _messageRecord);
    void slotsMessageChecked(bool checked);
    void slotsMessageVisible(bool visible);
    void slotsPressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    messageRecord record;
    MessageTexts m_texts;
    int m_textsGeneration = -1;
    bool ticked;
    bool checkBoxVisible;
};
