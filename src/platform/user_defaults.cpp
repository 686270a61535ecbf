/*
 * Reduces a stored value to true or false: text is matched against a short list of words, and a
 * value of another type is compared with that type's zero value.
 */
#include "platform/user_defaults.hpp"

#include <algorithm>
#include <cctype>

namespace velmo::platform {
namespace {

bool readsTrue(std::string text) {
    // Lower-casing makes the match ignore letter case: "YES" reads as true, while "on" reads as
    // false.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true" || text == "yes" || text == "1";
}

} // namespace

bool UserDefaults::boolForKey(std::string_view key) const {
    const auto value = objectForKey(key);
    if (!value) return false;
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return readsTrue(v);
            else return v != T{};
        },
        *value);
}

} // namespace velmo::platform
