/*
 * Keeps the latest saved package in a folder private to the user. A save checks the name, prepares
 * the folder, writes the file and only then clears out other files, so a failed write leaves
 * earlier packages in place.
 */
#include "platform/gtk/updates/update_cache_folder.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include "platform/app_identity.hpp"

namespace velmo::gtk {

std::filesystem::path UpdateCacheFolder::standardLocation(const std::filesystem::path& cacheHome) {
    return cacheHome / identity::folderName / "updates";
}

std::optional<std::filesystem::path> UpdateCacheFolder::pathOf(std::string_view fileName) const {
    // The view's length of 2 makes the NUL part of the search set. Without a separator or a dot
    // name, the joined path stays directly inside the folder.
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    if (!plain) return std::nullopt;
    return folder_ / std::filesystem::path(fileName);
}

std::optional<std::filesystem::path> UpdateCacheFolder::save(std::string_view fileName,
                                                             const platform::Bytes& contents) {
    const auto path = pathOf(fileName);
    // A folder made earlier, by hand or by an older version, is narrowed to the user as well.
    if (!path || g_mkdir_with_parents(folder_.c_str(), 0700) != 0 || g_chmod(folder_.c_str(), 0700) != 0) {
        return std::nullopt;
    }
    const bool written =
        g_file_set_contents_full(path->c_str(), reinterpret_cast<const gchar*>(contents.data()),
                                 static_cast<gssize>(contents.size()), G_FILE_SET_CONTENTS_CONSISTENT, 0600, nullptr);
    if (!written) return std::nullopt;
    removeAllBut(*path);
    return path;
}

// Cleaning is best effort: the error_code overloads keep filesystem failures from throwing, and a
// listing error ends the loop with the remaining files still there, which does not undo the save.
void UpdateCacheFolder::removeAllBut(const std::filesystem::path& kept) const {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        // Both paths start from folder_, so comparing them as text is enough. After saving b.deb
        // next to a.deb, only b.deb stays; subfolders are passed over.
        if (entry->path() != kept && entry->is_regular_file(ignored)) std::filesystem::remove(entry->path(), ignored);
    }
}

void UpdateCacheFolder::remove(std::string_view fileName) {
    if (const auto path = pathOf(fileName)) g_remove(path->c_str());
}

} // namespace velmo::gtk
