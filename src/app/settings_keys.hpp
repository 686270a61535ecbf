#pragma once

#include <string_view>

namespace velmo::settings_key {

// The values the application keeps in the user defaults.
inline constexpr std::string_view wallpaperView = "wallpaperView";       // the camera view, read at start
inline constexpr std::string_view wallpaperPaused = "wallpaperPaused";   // the menu's pause
inline constexpr std::string_view skipOnNote = "skipOnNote";             // the launch note silenced
inline constexpr std::string_view skipCoverNote = "skipCoverNote";       // the note on a covering icon host silenced
inline constexpr std::string_view wallpaperScreens = "wallpaperScreens"; // which screens the wallpaper covers

} // namespace velmo::settings_key
