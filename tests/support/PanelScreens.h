#pragma once

#include <QByteArray>
#include <QSize>
#include <QVector>

// The screen sizes the pages are checked at, with the name a data row gives each.
struct PanelScreen
{
    QSize size;
    QByteArray name;
};

inline QVector<PanelScreen> panelScreens()
{
    return {{QSize(1920, 1080), "1920x1080"}, {QSize(1024, 600), "1024x600"}};
}
