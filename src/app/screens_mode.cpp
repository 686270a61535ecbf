/*
 * Maps modes to names and back through one table, so both directions agree: "span" gives
 * ScreensMode::span and that gives "span".
 */
#include "app/screens_mode.hpp"

#include <array>
#include <utility>

namespace velmo {
namespace {

constexpr std::array<std::pair<ScreensMode, std::string_view>, 3> modeNames{{
    {ScreensMode::first, "first"},
    {ScreensMode::each, "each"},
    {ScreensMode::span, "span"},
}};

} // namespace

// The match is exact, so "Each" gives none and WallpaperApp's constructor then uses first.
std::optional<ScreensMode> screensModeNamed(std::string_view name) {
    for (const auto& [mode, modeName] : modeNames)
        if (modeName == name) return mode;
    return std::nullopt;
}

std::string_view screensModeName(ScreensMode mode) {
    for (const auto& [candidate, modeName] : modeNames)
        if (candidate == mode) return modeName;
    return {};
}

} // namespace velmo
