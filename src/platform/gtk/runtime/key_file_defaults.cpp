#include "platform/gtk/runtime/key_file_defaults.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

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
    struct stat status = {};
};

bool isInGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(count > 0 ? count : 0));
    if (count <= 0 || ::getgroups(count, groups.data()) != count) return false;
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether the file's mode bits grant this process what it asks (read or write bits of owner, group,
// others). Root, whom the kernel lets past them, is held to them as well: a file a person made
// read-only is not written, whoever runs Velmo.
bool modeGrants(const struct stat& status, mode_t owner, mode_t group, mode_t others) {
    if (status.st_uid == ::geteuid()) return (status.st_mode & owner) != 0;
    if (isInGroup(status.st_gid)) return (status.st_mode & group) != 0;
    return (status.st_mode & others) != 0;
}

// A save writes a temporary file beside the settings (GLib names it "<name>.XXXXXX", six letters and
// digits) and renames it over them; one killed halfway leaves it behind. A tail of lower-case letters
// alone is spared, as it reads as a person's own copy ("defaults.ini.backup"); GLib's random tails are
// like that about once in two hundred.
bool isInterruptedSave(const std::string& name, const std::string& settingsName) {
    if (name.size() != settingsName.size() + 7 || !name.starts_with(settingsName + ".")) return false;
    const std::string_view tail = std::string_view(name).substr(settingsName.size() + 1);
    const bool random = std::all_of(tail.begin(), tail.end(), [](char c) { return g_ascii_isalnum(c); });
    const bool word = std::all_of(tail.begin(), tail.end(), [](char c) { return g_ascii_islower(c); });
    return random && !word;
}

void removeInterruptedSaves(const fs::path& settings) {
    std::error_code error;
    const std::string settingsName = settings.filename().string();
    for (fs::directory_iterator entry(settings.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        struct stat status = {};
        if (!isInterruptedSave(entry->path().filename().string(), settingsName)) continue;
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (status.st_uid == ::geteuid()) ::unlink(entry->path().c_str());
    }
}

// The whole file, unless it is not a regular file or larger than a settings file can be; a FIFO in
// its place does not hold the start up.
FileText readSettingsText(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? Reading::missing : Reading::cannotOpen, {}};
    FileText result{Reading::read, {}};
    auto& status = result.status;
    if (::fstat(fd, &status) != 0) result.reading = Reading::cannotOpen;
    else if (!S_ISREG(status.st_mode)) result.reading = Reading::notAFile;
    else if (!modeGrants(status, S_IRUSR, S_IRGRP, S_IROTH)) result.reading = Reading::cannotOpen;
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

fs::path defaultsFile(const fs::path& configHome) { return configHome / identity::folderName / "defaults.ini"; }

KeyFileDefaults::KeyFileDefaults(fs::path file, BackendLog log)
    : file_(std::move(file)), real_(followLinks(file_)), log_(std::move(log)) {
    load();
}

void KeyFileDefaults::load() {
    const std::string shown = "the settings file " + file_.string();
    const auto [reading, text, status] = readSettingsText(real_);
    std::optional<SettingsFile> parsed;
    if (reading == Reading::read) parsed = SettingsFile::parse(text);
    if (parsed) {
        settings_ = std::move(*parsed);
        if (!modeGrants(status, S_IWUSR, S_IWGRP, S_IWOTH))
            return refuseToSave(shown + " is read-only; choices made in Velmo will not be kept");
        return removeInterruptedSaves(real_);
    }
    // A link is written through only to a settings file; whatever else it names stays as it is.
    if (real_ != file_) return setLinkAside(shown);
    if (reading == Reading::missing) return removeInterruptedSaves(real_);
    if (reading == Reading::notAFile) return refuseToSave(shown + " is not a file; settings will not be saved");
    // Unreadable for another reason (permissions, I/O): leave it where it is, untouched.
    if (reading == Reading::cannotOpen) return refuseToSave(shown + " cannot be opened; settings will not be saved");

    const fs::path aside = real_.string() + ".corrupt-" + timestamp();
    if (g_rename(real_.c_str(), aside.c_str()) != 0)
        return refuseToSave(shown + " could not be read nor moved aside; settings will not be saved");
    if (reading == Reading::tooLarge)
        return report(shown + " is larger than a settings file can be (1 MiB); it was kept as " + aside.string());
    report(shown + " could not be read; it was kept as " + aside.string());
}

void KeyFileDefaults::setLinkAside(const std::string& shown) {
    const fs::path target = real_;
    const fs::path aside = file_.string() + ".corrupt-" + timestamp();
    if (g_rename(file_.c_str(), aside.c_str()) != 0)
        return refuseToSave(shown + " is a link to " + target.string() +
                            ", which is not a settings file Velmo can read, and the link could not be moved aside;"
                            " settings will not be saved");
    real_ = file_;
    report(shown + " is a link to " + target.string() +
           ", which is not a settings file Velmo can read; the link was kept as " + aside.string());
    removeInterruptedSaves(real_);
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

void KeyFileDefaults::setString(std::string_view key, const std::string& value) { set(key, encodeText(value)); }

void KeyFileDefaults::set(std::string_view key, std::string value) {
    settings_.set(key, std::move(value));
    save();
}

void KeyFileDefaults::save() const {
    if (!writable_) return;
    if (real_ == file_) g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
    // A file the user made keeps its permissions; a new one is the user's alone.
    struct stat existing = {};
    const int mode = ::stat(real_.c_str(), &existing) == 0 ? int(existing.st_mode & 07777) : 0600;
    const std::string data = settings_.text();
    g_autoptr(GError) error = nullptr;
    // Through a temporary file in the same folder, renamed over the old one.
    if (!g_file_set_contents_full(real_.c_str(), data.data(), static_cast<gssize>(data.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, mode, &error)) {
        const std::string problem = "the settings could not be saved: " + std::string(error->message);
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
