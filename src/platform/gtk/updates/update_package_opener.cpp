/*
 * Launches the desktop's handler on the package's file URI; a relative path has no such URI and
 * gives false.
 */
#include "platform/gtk/updates/update_package_opener.hpp"

#include <gio/gio.h>

namespace velmo::gtk {

bool UpdatePackageOpener::open(const std::filesystem::path& package) {
    g_autofree gchar* uri = g_filename_to_uri(package.c_str(), nullptr, nullptr);
    return uri != nullptr && g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
}

} // namespace velmo::gtk
