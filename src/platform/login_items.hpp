#pragma once

#include <optional>

#include "platform/error.hpp"

namespace velmo::platform {

enum class LoginItemStatus : int { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

// The application's own registration as a login item.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // None on success.
    virtual std::optional<Error> registerItem() = 0;
    virtual std::optional<Error> unregisterItem() = 0;
    virtual void openSystemSettingsLoginItems() = 0;
};

} // namespace velmo::platform
