#pragma once

#include <optional>
#include <string_view>

namespace velmo {

// Which screens the wallpaper covers: the first one only, every screen with a scene of its own, or
// every screen with one scene across them all.
enum class ScreensMode { first, each, span };

// The mode a stored or asked-for name stands for; none for any other text.
std::optional<ScreensMode> screensModeNamed(std::string_view name);
std::string_view screensModeName(ScreensMode mode);

} // namespace velmo
