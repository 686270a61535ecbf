#include "updates/package_name.hpp"

#include <algorithm>
#include <array>

namespace velmo::updates {

bool isInstallableType(std::string_view type) {
    // Anything that a desktop might run or interpret when "opened" (scripts, AppImages, .desktop
    // files) is deliberately absent.
    static constexpr std::array<std::string_view, 4> installableTypes{"deb", "rpm", "flatpak", "snap"};
    return std::find(installableTypes.begin(), installableTypes.end(), type) != installableTypes.end();
}

std::string packageFileName(const Version& version, std::string_view type) {
    return "update-" + version.text() + "." + std::string(type);
}

} // namespace velmo::updates
