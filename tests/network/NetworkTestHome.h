#pragma once

// The shell's test home with a started project, and a shorter relay connect wait.

#include "shell/ShellTestHome.h"
#include "shell/Startup.h"

class NetworkTestHome : public ShellTestHome
{
public:
    NetworkTestHome() { gl_socket.setConnectTimeout(2000); }
    bool start() { return prepareApplication(); }
    QString database() const { return path() + "/app/database/"; }
};
