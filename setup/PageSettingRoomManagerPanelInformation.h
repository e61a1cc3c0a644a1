#pragma once

#include "setup/NamedAddressPage.h"

// "Panel Information": a wall panel's name and bus address, unique in the project. A changed
// address drops the panel's logged messages after a question.
class PageSettingRoomManagerPanelInformation : public NamedAddressPage
{
    Q_OBJECT

public:
    PageSettingRoomManagerPanelInformation(QString id, QString name, QWidget* parent = nullptr);

protected:
    bool save(const QString& name, int subnet, int device) override;
};
