#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>

#include "shell/DynamicWidget.h"
#include "store/Records.h"

// The generic picture tile: a room, 3D view, mood, message, device or "add" tile.
// Room tiles also cycle through the room's unhandled panel messages of the day, the latest
// kMaxMessages of them (a flood of alarms keeps no memory for each).
class ManagerItem : public DynamicWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxMessages = 300;

    ManagerItem(int type, int id, QString caption, QString iconName, bool deletable, QColor color, int width,
                int height, QWidget* parent);
    ~ManagerItem() override;

    int getId() const { return m_id; }
    QString getCaption() const { return m_caption; }
    // The room's own name at the end of a room caption: kept whole when the caption is cut.
    void setRoomName(const QString& roomName);
    // The caption as drawn at the tile's present width.
    QString shownCaption() const;
    QString getIconName() const { return m_iconName; }
    void setIconName(QString iconName);
    // A picture shown in place of the named one until it is stored; a null image ends it.
    void setPreview(const QImage& picture);

    // Test seams: the message cycling interval, a stop of the cycling, and the messages held.
    void setPollInterval(int ms);
    void stopRotation();
    bool rotationRuns() const { return m_pollTimer.isActive(); }
    int currentMessage() const { return m_currentMessage; }
    QList<messageRecord> messages() const { return m_messages; }

signals:
    void signalsEdit(int type, int id);
    void signalsIconEdit(QString iconName);
    void signalsDelete(int type, int id);

private slots:
    void slotsPressed();
    void pushButtonDelete_clicked();
    void onPoll();
    void slotsAppendMessage(universalSwitchMessage msg);
    void slotsRemoveMessage(int value, int type);
    void slotsUpdateMessage(messageRecord _messageRecord);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isRoomTile() const;
    void loadMessages();
    void clampCurrent();
    // The index a tick would show next, and the index shown now (-1 for none).
    int nextMessage() const;
    int shownMessage() const;
    // Runs the cycling timer while a tick would show another message, else stops it.
    void followMessages();
    void dropOldestMessages();
    QString userPicturePath(const QString& fileName) const;
    void paintMessageLine(class QPainter& painter);

    int m_type;
    int m_id;
    QString m_caption;
    QString m_roomName;
    // The last cut caption and the width it was cut for (painted often, cut rarely).
    mutable QString m_shownCaption;
    mutable int m_shownWidth = -1;
    QString m_iconName;
    QImage m_preview;
    bool m_deletable;
    QWidget* m_deleteButton = nullptr;
    int m_currentMessage = -1;
    QList<messageRecord> m_messages;
    QTimer m_pollTimer;
    bool m_rotationStopped = false;
};
