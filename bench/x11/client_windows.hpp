#pragma once

#include <sys/types.h>

namespace velmo::bench {

// Another program's windows on the display, in a process of their own so that none of their round trips
// is counted: ten managed windows, two of them maximised, one fullscreen and two on another desktop.
// Forked before GTK starts.
class ClientWindows {
public:
    ClientWindows();
    ~ClientWindows();
    ClientWindows(const ClientWindows&) = delete;
    ClientWindows& operator=(const ClientWindows&) = delete;

    // Asks the window manager to activate (and so raise) another of the windows on the current desktop,
    // and returns once the X server has the request.
    void activateNext();

private:
    pid_t child_ = -1;
    int commands_ = -1; // written by this process, one byte a command
    int answers_ = -1;  // one byte back once the command is done
};

} // namespace velmo::bench
