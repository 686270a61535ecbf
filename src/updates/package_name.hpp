#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "updates/version.hpp"

namespace velmo::updates {

// Package types opened by the system's installer: deb, rpm, flatpak, snap. Exactly these spellings.
bool isInstallableType(std::string_view type);

// The file name a verified package is stored under, "update-<version>.<type>": made from the
// signed version and type alone, so that nothing a server sends steers where the file lands.
std::string packageFileName(const Version& version, std::string_view type);

} // namespace velmo::updates
