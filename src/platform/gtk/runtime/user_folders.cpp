#include "platform/gtk/runtime/user_folders.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmo::gtk {

// Tried before each of the backend's lines, said once: the log then says once that its lines are lost.
void XdgUserFolders::createLogFolder() const {
    static bool said = false;
    if (g_mkdir_with_parents(logFolder_.c_str(), 0700) == 0 || said) return;
    said = true;
    std::fprintf(stderr, "velmo: cannot create %s: %s\n", logFolder_.c_str(), std::strerror(errno));
}

} // namespace velmo::gtk
