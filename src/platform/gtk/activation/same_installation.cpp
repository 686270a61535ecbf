/*
 * Compares two processes through their /proc/<pid>/exe links: first the path each link names, then
 * the file it opens. Both must agree, and any failure to read either link counts as a different
 * executable.
 */
#include "platform/gtk/activation/same_installation.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace velmo::gtk {
namespace {

std::string executableLink(const std::string& process) { return "/proc/" + process + "/exe"; }

} // namespace

bool runsThisExecutable(std::int32_t pid) {
    const std::string theirs = executableLink(std::to_string(pid));
    const std::string ours = executableLink("self");
    std::error_code theirError, ourError;
    const auto theirPath = std::filesystem::read_symlink(theirs, theirError);
    const auto ourPath = std::filesystem::read_symlink(ours, ourError);
    // Linux appends " (deleted)" to the link's text once the file is unlinked, so a replaced
    // binary already differs here.
    if (theirError || ourError || theirPath != ourPath) return false;
    // The link opens the file the process runs, even one since deleted or renamed over.
    struct stat theirFile = {};
    struct stat ourFile = {};
    if (stat(theirs.c_str(), &theirFile) != 0 || stat(ours.c_str(), &ourFile) != 0) return false;
    // Inode numbers are unique only within one filesystem, so the device is compared too.
    return theirFile.st_dev == ourFile.st_dev && theirFile.st_ino == ourFile.st_ino;
}

} // namespace velmo::gtk
