#pragma once

class QWidget;

// Installs the area password dialogs for the room setup.
void registerSecurityDialogs();

// Registers "Security Zones", "Security Logs" and "Security Panic", and installs the
// security panel in the room strips and tabs.
void registerSecurityPages();

// The room picture's security sensors, for the page that shows room pictures.
QWidget* createSecuritySensorView(QWidget* parent);
void securitySensorViewUpdatelist(QWidget* view, int roomId);
void securitySensorViewStartRefresh(QWidget* view);
bool securitySensorViewStatus(QWidget* view);
bool securitySensorViewAnswered(QWidget* view);
