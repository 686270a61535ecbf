/*
 * Defines the variant that holds a single settings value, and readers that return its content only
 * when it holds exactly the type asked for.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace velmo::platform {

// A value as property lists and user defaults hold it.
using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;

using UserInfo = std::map<std::string, PropertyValue>;

inline std::optional<std::string> textValue(const std::optional<PropertyValue>& value) {
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return std::nullopt;
}

inline std::optional<std::int64_t> integerValue(const std::optional<PropertyValue>& value) {
    // Nothing is converted: a double 3.0 or a bool true gives none, as does an absent value.
    if (value && std::holds_alternative<std::int64_t>(*value)) return std::get<std::int64_t>(*value);
    return std::nullopt;
}

} // namespace velmo::platform
