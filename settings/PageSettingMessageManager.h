#pragma once

#include "settings/ManagerTilePage.h"

// "Message Manager": one tile per universal switch message and the add tile. A message
// tile opens the message editor; its delete icon removes the message with its records.
class PageSettingMessageManager : public ManagerTilePage
{
    Q_OBJECT

public:
    PageSettingMessageManager(QString id, QString name, QWidget* parent);
    ~PageSettingMessageManager() override;

public slots:
    void updatelist() override;
    void slotsEdit(int type, int id) override;
    void slotsDelete(int type, int id) override;
};
