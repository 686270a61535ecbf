#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::gtk {

// The session-bus names through which running copies of one application find and address each
// other, all made from its bundle identifier (which must be a valid bus name, e.g.
// "app.velmo.wallpaper").
class CopyNames {
public:
    explicit CopyNames(std::string bundleIdentifier) : bundleIdentifier_(std::move(bundleIdentifier)) {}

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // The name a copy owns: "<identifier>.Copy.p<pid>" (an element may not start with a digit).
    std::string busName(std::int64_t pid) const;
    // The pid a copy's bus name carries; none for any other name.
    std::optional<std::int64_t> processIdentifierIn(std::string_view busName) const;
    // The application's own object, "/app/velmo/wallpaper" (org.freedesktop.Application).
    std::string applicationObjectPath() const;
    // The object each copy exports, with its bundle location and version as properties.
    std::string copyObjectPath() const;
    std::string copyInterface() const { return bundleIdentifier_ + ".Copy"; }
    // The broadcast signal that carries a distributed notification.
    std::string announcementPath() const;
    std::string announcementInterface() const { return bundleIdentifier_ + ".Copies"; }
    static constexpr const char* announcementMember = "NewerCopy";

private:
    std::string bundleIdentifier_;
};

} // namespace velmo::gtk
