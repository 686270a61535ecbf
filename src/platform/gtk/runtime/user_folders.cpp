#include "platform/gtk/runtime/user_folders.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmo::gtk {

void XdgUserFolders::createLogFolder() const {
    if (g_mkdir_with_parents(logFolder_.c_str(), 0700) != 0)
        std::fprintf(stderr, "velmo: cannot create %s: %s\n", logFolder_.c_str(), std::strerror(errno));
}

} // namespace velmo::gtk
