#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::platform {

// The application's persistent settings. Each read names the type the caller expects; a stored value
// that does not read as that type counts as absent, as does nothing stored. Writes are stored before
// the call returns.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<std::string> stringForKey(std::string_view key) const = 0;
    virtual std::optional<bool> boolForKey(std::string_view key) const = 0;
    virtual std::optional<std::int64_t> integerForKey(std::string_view key) const = 0;

    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInteger(std::string_view key, std::int64_t value) = 0;
    virtual void setString(std::string_view key, const std::string& value) = 0;
};

} // namespace velmo::platform
