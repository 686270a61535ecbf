#include "support/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "platform/app_identity.hpp"
#include "platform/platform.hpp"
#include "support/log_text.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

// The display name names a file in the log folder and nothing else: a name that holds a path keeps
// only its last part, and one without a usable last part gives the built-in name.
std::string logBaseName(const std::string& displayName) {
    const auto slash = displayName.rfind('/');
    std::string last = slash == std::string::npos ? displayName : displayName.substr(slash + 1);
    if (last.empty() || last == "." || last == ".." || last.find('\0') != std::string::npos)
        return identity::displayName;
    return last;
}

// A full file becomes the old generation. When it cannot be moved (the folder is not writable, the
// old generation's place is taken), the line is appended to it and the next line tries again. Only
// the log's own regular file is measured and moved: renaming never follows a link.
void rotateWhenFull(const fs::path& logFile, const fs::path& oldLogFile) {
    struct stat status = {};
    if (::lstat(logFile.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if (std::uintmax_t(status.st_size) <= logRotationThreshold) return;
    std::error_code error;
    fs::remove(oldLogFile, error);
    fs::rename(logFile, oldLogFile, error);
}

// What the log knows of its file between lines: how many it could not write and why, whether its
// last write left part of a line behind, and whether it has said on stderr that it cannot open it.
struct FileState {
    std::size_t lost = 0;
    std::string whyLost;
    bool endsMidLine = false;
    bool saidCannotOpen = false;
};

std::mutex stateLock;
std::map<fs::path, FileState>& fileStates() {
    static std::map<fs::path, FileState> states;
    return states;
}

std::string whyNotOpened(int error) {
    switch (error) {
    case ELOOP:
        return "it is a link, which the log does not follow";
    case EISDIR:
        return "it is a folder";
    case ENXIO:
        return "it is not a regular file";
    case ENOENT:
        return "its folder is missing";
    default:
        return std::strerror(error);
    }
}

// Said once until the file opens again: a log that cannot be opened is otherwise silent.
void sayCannotOpen(const fs::path& logFile, const std::string& why, FileState& state) {
    if (state.saidCannotOpen) return;
    state.saidCannotOpen = true;
    std::fprintf(stderr, "velmo: the log %s cannot be written: %s; its lines are lost\n", logFile.c_str(), why.c_str());
}

void loseLine(FileState& state, const std::string& why) {
    if (state.lost++ == 0) state.whyLost = why;
}

std::string lostLinesLine(const std::string& stamp, const FileState& state) {
    const std::string count = state.lost == 1 ? "1 earlier line" : std::to_string(state.lost) + " earlier lines";
    return stamp + " " + count + " of the log could not be written (" + state.whyLost + ")\n";
}

// Writes all of `text` unless the file refuses; the count written and the last error.
std::pair<std::size_t, int> writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return {written, errno};
        if (wrote == 0) return {written, ENOSPC};
        written += std::size_t(wrote);
    }
    return {written, 0};
}

// Takes back the part of a line a full disk let through, so that no torn line stays in the log; only
// while the file still ends with it (another writer may have appended since). Whether it is gone.
bool takeBack(int fd, std::size_t written) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat status = {};
    if (end < 0 || ::fstat(fd, &status) != 0 || status.st_size != end) return false;
    return ::ftruncate(fd, end - off_t(written)) == 0;
}

// Appends to the log's own file, or writes the line as a new file when there is none; a missing
// folder is never created. Whatever else stands in the file's place (a link to a file elsewhere, a
// folder, a pipe) is not written to. A line that is not written whole is lost, and the first line
// written after it says how many were.
void append(const fs::path& logFile, const std::string& stamp, const std::string& line, FileState& state) {
    const int fd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const std::string why = whyNotOpened(errno);
        sayCannotOpen(logFile, why, state);
        return loseLine(state, why);
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        const std::string why = whyNotOpened(ENXIO);
        sayCannotOpen(logFile, why, state);
        return loseLine(state, why);
    }
    state.saidCannotOpen = false;

    std::string text = state.endsMidLine ? "\n" : "";
    if (state.lost > 0) text += lostLinesLine(stamp, state);
    text += line;
    const auto [written, error] = writeAll(fd, text);
    if (written == text.size()) {
        state.lost = 0;
        state.endsMidLine = false;
    } else {
        if (written > 0 && !takeBack(fd, written)) state.endsMidLine = text[written - 1] != '\n';
        loseLine(state, std::strerror(error));
    }
    ::close(fd);
}

} // namespace

std::string internetDateTime(std::chrono::system_clock::time_point moment, int utcOffsetSeconds) {
    using namespace std::chrono;
    const auto local = floor<seconds>(moment) + seconds(utcOffsetSeconds);
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};

    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    std::string stamp = text;
    if (utcOffsetSeconds == 0) return stamp + "Z";
    const int minutes = (utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds) / 60;
    std::snprintf(text, sizeof text, "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return stamp + text;
}

void log(std::string_view message, const platform::Bundle& bundle, const platform::UserFolders& folders,
         const platform::Clock& clock) {
    try {
        const fs::path folder = folders.logFolder();
        const std::string name = logBaseName(platform::displayName(bundle));
        const fs::path logFile = folder / (name + ".log");
        const fs::path oldLogFile = folder / (name + ".old.log");

        const auto now = clock.now();
        const std::string stamp = internetDateTime(now, clock.utcOffsetSeconds(now));
        const std::string line = stamp + " " + logText(message) + "\n";

        const std::lock_guard lock(stateLock);
        rotateWhenFull(logFile, oldLogFile);
        append(logFile, stamp, line, fileStates()[logFile]);
    } catch (...) {
        // A log line must never take the application down; it is lost instead.
    }
}

void log(std::string_view message) {
    if (const auto* platform = platform::installedPlatform())
        log(message, platform->bundle, platform->folders, platform->clock);
}

} // namespace velmo
