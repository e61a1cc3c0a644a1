#pragma once

// The security panel of one area: a menu strip (zones, logs, SOS) and the four mode tiles
// Vacation, Away, Night and Disarm. A tile changes the mode once one of the room's two
// passwords is typed; the room's security password adds a silent panic. Holding SOS raises
// a panic and opens the panic page; completing that page's slider disarms the area.
//
// A mode change, a panic, and the disarm that ends a panic, keep repeating across page changes
// until the module confirms them or they are given up, and read the module's replies while the
// panel is hidden. When a room has
// several panels (the room strips and the room's tab), only one of them sends that disarm:
// the one that raised the panic, else the room's first panel.

#include <QColor>

#include "items/DeviceItem.h"
#include "store/Records.h"

class SecurityMenuBarItem;
class SecurityModeItem;

class SecurityItem : public DeviceItem
{
    Q_OBJECT

public:
    SecurityItem(security security, QColor color, QWidget* parent);
    ~SecurityItem() override;

    void getStatus(int ms) override;
    // Deleted later at once: a panic or its disarm goes on in the room's newest panel. A mode
    // change in progress keeps the panel until the module confirms it or it is given up.
    void retire() override;
    bool isSecurity() const;
    void generateLog() override;

    // Test seams.
    const security& record() const { return m_security; }
    int currentMode() const { return mode; }
    // The mode the module last confirmed; -1 before the first confirmation.
    int confirmedMode() const { return m_confirmedMode; }
    bool isAcknowledged() const { return acknowledged; }
    bool isSilentPanicPending() const { return silentPanicPending; }
    bool isExchangeRunning() const { return isSetting() || isPolling(); }
    // A mode change, panic or disarm is being sent and repeated.
    bool isSetExchangeRunning() const { return isSetting(); }
    SecurityMenuBarItem* menu() const { return menuBar; }
    QList<SecurityModeItem*> modeTiles() const;
    // The mode whose tile is marked; 0 when none is.
    int checkedMode() const;

public slots:
    void updateStatus();
    void stopRefresh() override;

private slots:
    void slotsModeChanged(int mode);
    void slotsPageBack(int room_id);

protected:
    void sendQuery() override;
    void sendSetCommand() override;
    void handleReply(const ReplyFrame& reply) override;
    void onGiveUp() override;
    QVector<CommandPart> commandParts() const override;
    void onSuperseded() override;
    void onProjectClosed() override;
    QString lostConnectionText() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The marks go back to the mode the module last confirmed.
    void restoreConfirmedMode();
    CommandTarget target() const;
    void resetExchange();
    // Starts a set exchange for mode; persistent ones survive page changes.
    void startSetExchange(bool persistent);

    security m_security;
    bool acknowledged = false;
    qint32 mode = 0;
    bool silentPanicPending = false;
    QColor backgroundColor;
    SecurityMenuBarItem* menuBar;

    // The exchange in progress is a panic or the disarm that ends one.
    bool m_persistent = false;
    qint32 m_confirmedMode = -1;
};
