#include "support/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/app_identity.hpp"
#include "platform/platform.hpp"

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

// Appends to the log's own file, or writes the line as a new file when there is none; a missing
// folder is never created, so the line is lost. Whatever else stands in the file's place (a link to a
// file elsewhere, a pipe) is not written to, and the line is lost too.
void append(const fs::path& logFile, const std::string& line) {
    const int fd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::size_t written = 0;
        while (written < line.size()) {
            const ssize_t wrote = ::write(fd, line.data() + written, line.size() - written);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            written += std::size_t(wrote);
        }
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
        std::string line = internetDateTime(now, clock.utcOffsetSeconds(now));
        line += ' ';
        line += message;
        line += '\n';

        rotateWhenFull(logFile, oldLogFile);
        append(logFile, line);
    } catch (...) {
        // A log line must never take the application down; it is lost instead.
    }
}

void log(std::string_view message) {
    if (const auto* platform = platform::installedPlatform())
        log(message, platform->bundle, platform->folders, platform->clock);
}

} // namespace velmo
