#include "platform/gtk/runtime/key_file_defaults.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/app_identity.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// The file that a chain of symbolic links ends at, so that a linked settings file (a dotfile
// manager's) is updated where it really lives instead of being replaced by a regular file.
fs::path followLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

enum class Reading { read, missing, notAFile, cannotOpen, tooLarge };

struct FileText {
    Reading reading;
    std::string text;
};

// The whole file, unless it is not a regular file or larger than a settings file can be; a FIFO in
// its place does not hold the start up.
FileText readSettingsText(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? Reading::missing : Reading::cannotOpen, {}};
    FileText result{Reading::read, {}};
    struct stat status {};
    if (::fstat(fd, &status) != 0) result.reading = Reading::cannotOpen;
    else if (!S_ISREG(status.st_mode)) result.reading = Reading::notAFile;
    else if (std::uintmax_t(status.st_size) > largestSettingsFile) result.reading = Reading::tooLarge;
    else {
        // One byte more than allowed shows a file that grew since it was measured.
        result.text.resize(largestSettingsFile + 1);
        std::size_t length = 0;
        while (length < result.text.size()) {
            const ssize_t got = ::read(fd, result.text.data() + length, result.text.size() - length);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result.reading = Reading::cannotOpen;
                break;
            }
            if (got == 0) break;
            length += std::size_t(got);
        }
        result.text.resize(length);
        if (length > largestSettingsFile) result.reading = Reading::tooLarge;
    }
    ::close(fd);
    return result;
}

} // namespace

fs::path defaultsFile() {
    const char* config = g_getenv("XDG_CONFIG_HOME");
    const fs::path base =
        config && g_path_is_absolute(config) ? fs::path(config) : fs::path(g_get_home_dir()) / ".config";
    return base / identity::folderName / "defaults.ini";
}

KeyFileDefaults::KeyFileDefaults(fs::path file, BackendLog log)
    : file_(std::move(file)), real_(followLinks(file_)), log_(std::move(log)) {
    load();
}

void KeyFileDefaults::load() {
    const std::string shown = "the settings file " + file_.string();
    auto [reading, text] = readSettingsText(real_);
    if (reading == Reading::missing) return;
    if (reading == Reading::notAFile) return refuseToSave(shown + " is not a file; settings will not be saved");
    // Unreadable for another reason (permissions, I/O): leave it where it is, untouched.
    if (reading == Reading::cannotOpen) return refuseToSave(shown + " cannot be opened; settings will not be saved");

    std::optional<SettingsFile> parsed;
    if (reading == Reading::read) parsed = SettingsFile::parse(text);
    if (parsed) {
        settings_ = std::move(*parsed);
        return;
    }
    const fs::path aside = real_.string() + ".corrupt-" + timestamp();
    if (g_rename(real_.c_str(), aside.c_str()) != 0)
        return refuseToSave(shown + " could not be read nor moved aside; settings will not be saved");
    if (reading == Reading::tooLarge)
        return report(shown + " is larger than a settings file can be (1 MiB); it was kept as " + aside.string());
    report(shown + " could not be read; it was kept as " + aside.string());
}

std::optional<std::string> KeyFileDefaults::stringForKey(std::string_view key) const {
    const auto* stored = settings_.value(key);
    return stored ? decodeText(*stored) : std::nullopt;
}

std::optional<bool> KeyFileDefaults::boolForKey(std::string_view key) const {
    const auto* stored = settings_.value(key);
    return stored ? decodeBoolean(*stored) : std::nullopt;
}

std::optional<std::int64_t> KeyFileDefaults::integerForKey(std::string_view key) const {
    const auto* stored = settings_.value(key);
    return stored ? decodeInteger(*stored) : std::nullopt;
}

void KeyFileDefaults::setBool(std::string_view key, bool value) { set(key, value ? "true" : "false"); }

void KeyFileDefaults::setInteger(std::string_view key, std::int64_t value) { set(key, std::to_string(value)); }

void KeyFileDefaults::setString(std::string_view key, const std::string& value) { set(key, value); }

void KeyFileDefaults::set(std::string_view key, std::string value) {
    settings_.set(key, std::move(value));
    save();
}

void KeyFileDefaults::save() const {
    if (!writable_) return;
    if (real_ == file_) g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
    // A file the user made keeps its permissions; a new one is the user's alone.
    struct stat existing {};
    const int mode = ::stat(real_.c_str(), &existing) == 0 ? int(existing.st_mode & 07777) : 0600;
    const std::string data = settings_.text();
    GError* error = nullptr;
    // Through a temporary file in the same folder, renamed over the old one.
    if (!g_file_set_contents_full(real_.c_str(), data.data(), static_cast<gssize>(data.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, mode, &error)) {
        const std::string problem = "the settings could not be saved: " + std::string(error->message);
        g_error_free(error);
        std::fprintf(stderr, "velmo: %s\n", problem.c_str());
        if (log_) log_(problem);
    }
}

void KeyFileDefaults::refuseToSave(const std::string& problem) {
    writable_ = false;
    report(problem);
}

void KeyFileDefaults::report(const std::string& problem) {
    std::fprintf(stderr, "velmo: %s\n", problem.c_str());
    loadProblem_ = problem;
}

} // namespace velmo::gtk
