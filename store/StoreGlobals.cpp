#include "store/StoreGlobals.h"

// Defined in this order so that they are built in it before main runs.
QString gl_curPath;
QString gl_ip_port_mac;
QString gl_password;
QString gl_server_ip;
QString gl_domain_name;
QString gl_host_ip;
CppSQLite3DB gl_sqlite3db;
QString gl_subId;
QString gl_devId;
QString gl_lockPassword;
QString gl_retainDays;

int gl_net_style = 0;
int screen_cx = 0;
int screen_cy = 0;
