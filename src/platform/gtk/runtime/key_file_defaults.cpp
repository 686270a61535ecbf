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
#include "platform/gtk/runtime/settings_save.hpp"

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
        return clearInterruptedSaves();
    }
    // A link is written through only to a settings file; whatever else it names stays as it is.
    if (real_ != file_) return setLinkAside(shown);
    if (reading == Reading::missing) return clearInterruptedSaves();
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
    clearInterruptedSaves();
}

// Only in the settings folder: the folder a link leads to is the user's, and what is there stays.
void KeyFileDefaults::clearInterruptedSaves() const {
    for (const auto& removed : removeInterruptedSaves(file_.parent_path(), file_.filename().string()))
        say("removed " + removed.string() + ", which a save of the settings left when it was interrupted");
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

void KeyFileDefaults::save() {
    if (!writable_) return;
    const std::string data = settings_.text();
    // A file past the limit would be set aside unread at the next start, with every choice in it.
    if (data.size() > largestSettingsFile) {
        writable_ = false;
        return say("the settings file " + file_.string() +
                   " would grow larger than a settings file can be (1 MiB); it stays as it was, and choices made in"
                   " Velmo will not be kept");
    }
    if (real_ == file_) g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
    // A file the user made keeps its permissions; a new one is the user's alone.
    struct stat existing = {};
    const mode_t mode = ::stat(real_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0600;
    if (const auto problem = replaceSettingsFile(real_, file_.filename().string(), data, mode))
        say("the settings could not be saved: " + *problem);
}

void KeyFileDefaults::say(const std::string& line) const {
    std::fprintf(stderr, "velmo: %s\n", line.c_str());
    if (log_) log_(line);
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
