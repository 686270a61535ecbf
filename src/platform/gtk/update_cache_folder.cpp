/*
 * Stores update files in a folder under the user's cache directory. Saving and removing both pass
 * the caller's name through the same check, so a refused name leaves the disk untouched.
 */
#include "platform/gtk/update_cache_folder.hpp"

#include <glib.h>
#include <glib/gstdio.h>

namespace velmo::gtk {

std::filesystem::path UpdateCacheFolder::standardLocation() {
    return std::filesystem::path(g_get_user_cache_dir()) / "velmo" / "updates";
}

std::optional<std::filesystem::path> UpdateCacheFolder::pathOf(std::string_view fileName) const {
    // The explicit length 2 keeps the NUL in the search set, which a plain literal would lose.
    // "a/b" and ".." are refused, while "a..b" passes.
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    if (!plain) return std::nullopt;
    return folder_ / std::filesystem::path(fileName);
}

std::optional<std::filesystem::path> UpdateCacheFolder::save(std::string_view fileName,
                                                             const platform::Bytes& contents) {
    const auto path = pathOf(fileName);
    // The name is checked first, so a refused one does not even create the folder.
    if (!path || g_mkdir_with_parents(folder_.c_str(), 0700) != 0) return std::nullopt;
    GError* error = nullptr;
    const bool written = g_file_set_contents_full(path->c_str(), reinterpret_cast<const gchar*>(contents.data()),
                                                  static_cast<gssize>(contents.size()),
                                                  G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error);
    if (!written) {
        // GLib allocates the error on failure, and the caller learns only that nothing was saved.
        g_error_free(error);
        return std::nullopt;
    }
    return path;
}

void UpdateCacheFolder::remove(std::string_view fileName) {
    if (const auto path = pathOf(fileName)) g_remove(path->c_str());
}

} // namespace velmo::gtk
