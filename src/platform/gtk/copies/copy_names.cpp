/*
 * Derives bus names, object paths and interface names from one bundle identifier, and reads the
 * pid back out of a copy's bus name.
 */
#include "platform/gtk/copies/copy_names.hpp"

#include <algorithm>
#include <charconv>

namespace velmo::gtk {
namespace {

constexpr std::string_view copyElement = ".Copy.p";

} // namespace

std::string CopyNames::busName(std::int64_t pid) const {
    return bundleIdentifier_ + std::string(copyElement) + std::to_string(pid);
}

// For "app.velmo.wallpaper", the name "app.velmo.wallpaper.Copy.p42" loses both prefixes and gives
// 42. "p42x" stops parsing before the end, "p0" and "p-5" are not positive, and a number too large
// for 64 bits sets the error: all give none.
std::optional<std::int64_t> CopyNames::processIdentifierIn(std::string_view busName) const {
    if (!busName.starts_with(bundleIdentifier_)) return std::nullopt;
    busName.remove_prefix(bundleIdentifier_.size());
    if (!busName.starts_with(copyElement)) return std::nullopt;
    busName.remove_prefix(copyElement.size());
    std::int64_t pid = 0;
    const auto [end, error] = std::from_chars(busName.data(), busName.data() + busName.size(), pid);
    if (error != std::errc{} || end != busName.data() + busName.size() || pid <= 0) return std::nullopt;
    return pid;
}

std::string CopyNames::applicationObjectPath() const {
    std::string path = "/" + bundleIdentifier_;
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

std::string CopyNames::copyObjectPath() const { return applicationObjectPath() + "/Copy"; }

std::string CopyNames::announcementPath() const { return applicationObjectPath() + "/Copies"; }

} // namespace velmo::gtk
