/*
 * A notification travels from post to the handlers by way of the main thread: posted there, it is
 * delivered before post returns; posted elsewhere, it moves into a block handed to the run loop.
 * The mutex guards the observer list, which any thread may extend.
 */
#include "platform/gtk/runtime/notification_center.hpp"

namespace velmo::gtk {

void LocalNotificationCenter::addObserver(std::string name, std::optional<std::string> object,
                                          platform::NotificationHandler handler) {
    const std::lock_guard lock(mutex_);
    observers_.push_back({std::move(name), std::move(object), std::move(handler)});
}

void LocalNotificationCenter::post(platform::Notification notification) {
    if (!runLoop_.isMainThread()) {
        runLoop_.runOnMain([this, notification = std::move(notification)] { deliver(notification); });
        return;
    }
    deliver(notification);
}

void LocalNotificationCenter::deliver(const platform::Notification& notification) {
    // Handlers are copied because one that adds an observer may reallocate the list; the newcomer
    // hears only later deliveries.
    std::vector<platform::NotificationHandler> matching;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            if (observer.name != notification.name) continue;
            if (observer.object && observer.object != notification.object) continue;
            matching.push_back(observer.handler);
        }
    }
    // Called outside the lock, so a handler may add observers or post again.
    for (const auto& handler : matching) handler(notification);
}

} // namespace velmo::gtk
