/*
 * An in-memory notification center whose observers and posts are kept in two public lists, in call
 * order, for a test to inspect. The two directions stay apart: what the product posts is added to
 * one list, while a test plays an incoming notification through deliver, which leaves both lists
 * as they were.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fake/journal.hpp"
#include "platform/notifications.hpp"

namespace velmo::fake {

struct PostedNotification {
    std::string name;
    std::optional<std::string> object;
    platform::UserInfo userInfo;
    // Kept as passed for a test to check; the fake acts the same either way.
    bool deliverImmediately;
};

class FakeDistributedNotificationCenter final : public platform::DistributedNotificationCenter {
public:
    explicit FakeDistributedNotificationCenter(Journal& journal) : journal_(journal) {}

    void addObserver(std::string name, std::optional<std::string> object, platform::SuspensionBehavior suspension,
                     platform::NotificationHandler handler) override;
    void postNotification(const std::string& name, const std::optional<std::string>& object,
                          const platform::UserInfo& userInfo, bool deliverImmediately) override;

    // A notification arriving from another process.
    void deliver(const platform::Notification& notification) const;

    struct Observer {
        std::string name;
        std::optional<std::string> object;
        // Recorded only; deliver does not consult it.
        platform::SuspensionBehavior suspension;
        platform::NotificationHandler handler;
    };
    std::vector<Observer> observers;
    std::vector<PostedNotification> posted;

private:
    Journal& journal_;
};

} // namespace velmo::fake
