#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app_identity.hpp"
#include "platform/image.hpp"
#include "platform/value.hpp"

namespace velmo::platform {

// The application's own folder: its information values, resources and images.
class Bundle {
public:
    virtual ~Bundle() = default;
    virtual std::filesystem::path bundlePath() const = 0;
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    // The name the application shows people; none when the bundle gives none as text.
    virtual std::optional<std::string> name() const = 0;
    // The version people see, such as "0.1.0"; none when the bundle gives none as text.
    virtual std::optional<std::string> version() const = 0;
    virtual std::optional<std::filesystem::path> resourcePath() const = 0;
    // The application's own information values, by the names it gives them.
    virtual std::optional<PropertyValue> objectForInfoDictionaryKey(std::string_view key) const = 0;
    virtual std::optional<Image> imageNamed(std::string_view name) const = 0;
};

// The bundle's display name; the built-in one when it has none that is text, so that a damaged bundle still
// names its window, menu and log file.
inline std::string displayName(const Bundle& bundle) { return bundle.name().value_or(identity::displayName); }

} // namespace velmo::platform
