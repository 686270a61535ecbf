#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "updates/version.hpp"

namespace velmo::updates {

// The file name a verified package is stored under, "update-<version>.<type>", when the package
// URL's last path segment ends in a type the system's package installer opens (deb, rpm, flatpak,
// snap); none otherwise. Nothing else of the URL reaches the name.
std::optional<std::string> packageFileName(std::string_view packageUrl, const Version& version);

} // namespace velmo::updates
