#pragma once

#include <optional>
#include <string_view>

namespace velmo::gtk {

enum class SettingType { boolean, integer, real, text };

// The type of each setting Velmo keeps, so that a value a person typed into the settings file
// ("wallpaperPaused=true", "wallpaperView=1") reads as what the key holds. None for other keys.
std::optional<SettingType> declaredTypeOf(std::string_view key);

} // namespace velmo::gtk
