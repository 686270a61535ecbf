#include "platform/gtk/runtime/user_folders.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmo::gtk {

XdgUserFolders::XdgUserFolders() {
    const char* state = g_getenv("XDG_STATE_HOME");
    logFolder_ = state && g_path_is_absolute(state) ? std::filesystem::path(state)
                                                    : std::filesystem::path(g_get_home_dir()) / ".local" / "state";
}

void XdgUserFolders::createLogFolder() const {
    if (g_mkdir_with_parents(logFolder_.c_str(), 0700) != 0)
        std::fprintf(stderr, "velmo: cannot create %s: %s\n", logFolder_.c_str(), std::strerror(errno));
}

} // namespace velmo::gtk
