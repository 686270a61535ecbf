#include "platform/gtk/updates/update_package_opener.hpp"

#include <gio/gio.h>

namespace velmo::gtk {

bool UpdatePackageOpener::open(const std::filesystem::path& package) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(package.c_str(), nullptr, &error);
    const bool opened = uri != nullptr && g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_free(uri);
    if (error != nullptr) g_error_free(error);
    return opened;
}

} // namespace velmo::gtk
