/*
 * Gives the program one shared database connection, its settings strings and the panel size;
 * strings defined before gl_sqlite3db outlive it at exit.
 */
#pragma once

#include <QString>

#include "store/CppSQLite3DB.h"

extern QString gl_curPath;
extern QString gl_ip_port_mac;
extern QString gl_password;
extern QString gl_server_ip;
extern QString gl_domain_name;
extern QString gl_host_ip;
extern CppSQLite3DB gl_sqlite3db;
extern QString gl_subId;
extern QString gl_devId;
extern QString gl_lockPassword;
extern QString gl_retainDays;

extern int gl_net_style;
extern int screen_cx;
extern int screen_cy;
