#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.hpp"

namespace velmo::platform {

namespace notification_names {
inline constexpr std::string_view workspaceWillSleep = "NSWorkspaceWillSleepNotification";
inline constexpr std::string_view workspaceScreensDidSleep = "NSWorkspaceScreensDidSleepNotification";
inline constexpr std::string_view workspaceDidWake = "NSWorkspaceDidWakeNotification";
inline constexpr std::string_view workspaceScreensDidWake = "NSWorkspaceScreensDidWakeNotification";
inline constexpr std::string_view workspaceSessionDidResignActive = "NSWorkspaceSessionDidResignActiveNotification";
inline constexpr std::string_view workspaceSessionDidBecomeActive = "NSWorkspaceSessionDidBecomeActiveNotification";
inline constexpr std::string_view applicationDidChangeScreenParameters =
    "NSApplicationDidChangeScreenParametersNotification";
inline constexpr std::string_view processInfoPowerStateDidChange = "NSProcessInfoPowerStateDidChangeNotification";
inline constexpr std::string_view processInfoThermalStateDidChange = "NSProcessInfoThermalStateDidChangeNotification";
} // namespace notification_names

struct Notification {
    std::string name;
    std::optional<std::string> object;
    std::optional<UserInfo> userInfo;
    // The process that posted it, when the transport can vouch for it (a distributed notification
    // whose sender the message bus identified); none when unknown.
    std::optional<std::int64_t> senderProcessIdentifier;
};

using NotificationHandler = std::function<void(const Notification&)>;

// A notification centre within the process. Handlers may be called on any thread.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    // Without an object filter every notification of that name is delivered.
    virtual void addObserver(std::string name, std::optional<std::string> object, NotificationHandler handler) = 0;
};

enum class SuspensionBehavior : int { drop = 1, coalesce = 2, hold = 3, deliverImmediately = 4 };

// Notifications between processes of the same user.
class DistributedNotificationCenter {
public:
    virtual ~DistributedNotificationCenter() = default;
    virtual void addObserver(std::string name, std::optional<std::string> object, SuspensionBehavior suspension,
                             NotificationHandler handler) = 0;
    virtual void postNotification(const std::string& name, const std::optional<std::string>& object,
                                  const UserInfo& userInfo, bool deliverImmediately) = 0;
};

} // namespace velmo::platform
