#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/value.hpp"

namespace velmo::platform {

struct Notification {
    std::string name;
    std::optional<std::string> object;
    std::optional<UserInfo> userInfo;
    // The process that posted it, when the transport can vouch for it (a distributed notification
    // whose sender the message bus identified); none when unknown.
    std::optional<std::int64_t> senderProcessIdentifier;
};

using NotificationHandler = std::function<void(const Notification&)>;

enum class SuspensionBehavior : int { drop = 1, coalesce = 2, hold = 3, deliverImmediately = 4 };

// Notifications between processes of the same user. Handlers run on the main thread.
class DistributedNotificationCenter {
public:
    virtual ~DistributedNotificationCenter() = default;
    virtual void addObserver(std::string name, std::optional<std::string> object, SuspensionBehavior suspension,
                             NotificationHandler handler) = 0;
    virtual void postNotification(const std::string& name, const std::optional<std::string>& object,
                                  const UserInfo& userInfo, bool deliverImmediately) = 0;
};

} // namespace velmo::platform
