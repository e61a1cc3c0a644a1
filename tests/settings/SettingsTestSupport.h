#pragma once

// The shared test project with a look into its INI file, and small helpers for the
// settings pages.

#include "link/BroadcastSocket.h"
#include "store/SettingsStore.h"
#include "support/SentClicks.h"
#include "support/TestProject.h"

#include <QApplication>
#include <QWidget>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

class SettingsTestProject : public TestProject
{
public:

    // A value of the INI file as it is on disk.
    static QVariant iniValue(const QString& key)
    {
        QSettings settings(settingsFilePath(), QSettings::IniFormat);
        return settings.value(key);
    }
};

// A press and release in the middle of a widget.
inline void clickWidget(QWidget* w)
{
    sendClick(w);
}

// The texts of the notices that a spy on gl_socket's signalsInformation caught.
inline QStringList noticeTexts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& args : spy)
        texts << args.at(0).toString();
    return texts;
}

// The page ids requested through gl_socket's signalsPageIdChanged, with their first parameter.
inline QStringList pageRequests(const QSignalSpy& spy)
{
    QStringList ids;
    for (const QList<QVariant>& args : spy)
        ids << args.at(0).toString() + "|" + args.at(2).toString();
    return ids;
}
