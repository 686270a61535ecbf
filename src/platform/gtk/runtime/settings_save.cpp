/*
 * Saves by preparing a complete file and renaming it into place, so that a reader opening the
 * settings finds the old text or the new, not a half-written mix. The temporary file shares the
 * folder because a rename cannot cross file systems. Cleaning up knows leftovers by the marker and
 * random part that saving puts in their names, so both sides depend on the same two constants.
 */
#include "platform/gtk/runtime/settings_save.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view saveMarker = ".velmo-save-";
// What mkstemp fills in: six of these, at the end of the name.
constexpr std::string_view randomPart = "XXXXXX";

bool isInterruptedSave(const std::string& name, const std::string& settingsName) {
    const std::string stem = settingsName + std::string(saveMarker);
    // For "settings.ini" the stem has 12 + 12 = 24 characters, so a match has 24 + 6 = 30.
    if (name.size() != stem.size() + randomPart.size() || !name.starts_with(stem)) return false;
    return std::all_of(name.begin() + std::ptrdiff_t(stem.size()), name.end(),
                       [](char c) { return g_ascii_isalnum(c); });
}

std::string failure(const std::string& what, const fs::path& path, int error) {
    return what + " " + path.string() + ": " + g_strerror(error);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        // A write may take only part of the text; the rest goes round again.
        text.remove_prefix(std::size_t(wrote));
    }
    return true;
}

} // namespace

std::optional<std::string> replaceSettingsFile(const fs::path& file, const std::string& settingsName,
                                               std::string_view text, mode_t mode) {
    std::string temporary =
        (file.parent_path() / (settingsName + std::string(saveMarker) + std::string(randomPart))).string();
    // Fills in the random part within the string itself, which from here on names the real file
    // for the rename and the unlinks.
    const int fd = g_mkstemp_full(temporary.data(), O_WRONLY | O_CLOEXEC, int(mode));
    if (fd < 0) return failure("cannot make a file in", file.parent_path(), errno);
    // The mode asked for is narrowed by the umask at creation; a file the user made keeps its own.
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // Read before close, which may change errno.
    int error = written ? 0 : errno;
    // Closing can report a late write error; it counts only if nothing failed before, so the first
    // cause is the one told.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        g_unlink(temporary.c_str());
        return failure("cannot write", temporary, error);
    }
    if (g_rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        g_unlink(temporary.c_str());
        return failure("cannot replace", file, renameError);
    }
    return std::nullopt;
}

std::vector<fs::path> removeInterruptedSaves(const fs::path& folder, const std::string& settingsName) {
    std::vector<fs::path> removed;
    std::error_code error;
    // A folder that cannot be read ends the loop without an exception, and what was removed until
    // then is returned.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!isInterruptedSave(entry->path().filename().string(), settingsName)) continue;
        struct stat status = {};
        // lstat looks at a symbolic link itself, so a link with a matching name is skipped.
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (status.st_uid == ::geteuid() && ::unlink(entry->path().c_str()) == 0) removed.push_back(entry->path());
    }
    return removed;
}

} // namespace velmo::gtk
