/*
 * Finds a key's type by comparing the whole name, case included, with each row of a small table.
 */
#include "platform/gtk/runtime/setting_types.hpp"

#include <array>
#include <utility>

#include "app/settings_keys.hpp"
#include "updates/check_schedule.hpp"
#include "updates/update_settings.hpp"

namespace velmo::gtk {

std::optional<SettingType> declaredTypeOf(std::string_view key) {
    // Raise the count with each new row: one too many leaves an empty name that would match an
    // empty key as boolean.
    static constexpr std::array<std::pair<std::string_view, SettingType>, 6> settings{{
        {settings_key::wallpaperView, SettingType::text},
        {settings_key::wallpaperPaused, SettingType::boolean},
        {settings_key::skipOnNote, SettingType::boolean},
        {updates::automaticallyChecksKey, SettingType::boolean},
        {updates::automaticallyDownloadsKey, SettingType::boolean},
        {updates::lastCheckKey, SettingType::integer},
    }};
    for (const auto& [name, type] : settings)
        if (name == key) return type;
    return std::nullopt;
}

} // namespace velmo::gtk
