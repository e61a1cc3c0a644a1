#pragma once

#include "messages/ListPage.h"

#include <QList>

class MessageItem;
class MessageListView;
class QtMaterialComboBox;

namespace Ui {
class PageMessage;
}

// The "Message" page: the panel messages of tbl_message_log filtered by type, status, room
// and receiving time, newest first, with the two-step delete and the spreadsheet export.
class PageMessage : public ListPage
{
    Q_OBJECT

public:
    PageMessage(QString id, QString name, QWidget* parent);
    ~PageMessage() override;

    // Values of the "any" items of the filter lists.
    static constexpr int kAnyType = 255;
    static constexpr int kAnyStatus = 255;
    static constexpr int kAnyRoom = 0;

    QtMaterialComboBox* typeList() const { return comboBoxType; }
    QtMaterialComboBox* statusList() const { return comboBoxStatus; }
    QtMaterialComboBox* roomList() const { return comboBoxRoom; }
    // The rows on screen, top to bottom (rows are made only for what is on screen).
    QList<MessageItem*> rows() const;
    MessageListView* list() const { return messageList; }

private slots:
    void comboBoxChange(int index);

private:
    void fillFilterLists();
    void updatelist() override;
    void resetFilters() override;
    void deleteTicked() override;
    void labelExport_pressed() override;

    QtMaterialComboBox* comboBoxType;
    QtMaterialComboBox* comboBoxStatus;
    QtMaterialComboBox* comboBoxRoom;
    Ui::PageMessage* ui;
    MessageListView* messageList;
};
