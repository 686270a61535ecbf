#include "updates/package_name.hpp"

#include <algorithm>
#include <array>

#include "platform/url.hpp"

namespace velmo::updates {
namespace {

// Package types opened by an installer. Anything that a desktop might run or interpret when
// "opened" (scripts, AppImages, .desktop files) is deliberately absent.
constexpr std::array<std::string_view, 4> installableTypes{"deb", "rpm", "flatpak", "snap"};

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

std::optional<std::string> packageFileName(std::string_view packageUrl, const Version& version) {
    const auto url = platform::Url::parse(packageUrl);
    if (!url) return std::nullopt;
    const std::string path = url->path();
    const auto lastSegment = std::string_view(path).substr(path.rfind('/') + 1);
    const auto dot = lastSegment.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string type = lowercase(lastSegment.substr(dot + 1));
    if (std::find(installableTypes.begin(), installableTypes.end(), type) == installableTypes.end()) {
        return std::nullopt;
    }
    return "update-" + version.text() + "." + type;
}

} // namespace velmo::updates
