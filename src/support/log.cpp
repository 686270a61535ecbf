#include "support/log.hpp"

#include <cstdio>
#include <fstream>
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
// old generation's place is taken), the file starts over instead, so the log stays bounded.
void rotateWhenFull(const fs::path& logFile, const fs::path& oldLogFile) {
    std::error_code error;
    const auto size = fs::file_size(logFile, error);
    if (error || size <= logRotationThreshold) return;
    fs::remove(oldLogFile, error);
    fs::rename(logFile, oldLogFile, error);
    if (error) std::ofstream(logFile, std::ios::binary | std::ios::trunc);
}

// Appends to an existing file, or writes the line as a new file when there is none; a missing
// folder is never created, so the line is lost.
void append(const fs::path& logFile, const std::string& line) {
    std::ofstream out(logFile, std::ios::binary | std::ios::app);
    if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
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
