#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value.hpp"

namespace velmo::platform {

// The application's persistent settings. Writes are stored before the call returns.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<PropertyValue> objectForKey(std::string_view key) const = 0;
    virtual void setObject(std::string_view key, PropertyValue value) = 0;
    virtual void removeObject(std::string_view key) = 0;

    // The text stored under the key; none when nothing, or something other than text, is stored.
    std::optional<std::string> stringForKey(std::string_view key) const { return textValue(objectForKey(key)); }

    // The stored Boolean; numbers count as true when non-zero, texts when they read "true", "yes"
    // or "1" in any case; anything else, or nothing stored, is false.
    bool boolForKey(std::string_view key) const;

    void setBool(std::string_view key, bool value) { setObject(key, PropertyValue{value}); }
};

} // namespace velmo::platform
