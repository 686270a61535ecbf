/*
 * Keeps registrations in a list and passes a delivered notification to the matching ones, in the
 * order they were added. Posting only records, so a posted notification reaches no observer unless
 * a test delivers it.
 */
#include "fake/fake_notifications.hpp"

namespace velmo::fake {
namespace {

template <typename Observers>
void deliverTo(const Observers& observers, const platform::Notification& notification) {
    for (const auto& observer : observers) {
        if (observer.name != notification.name) continue;
        // An observer registered without an object hears the name whatever object comes with it;
        // one registered for "a" is skipped when the object is "b".
        if (observer.object && observer.object != notification.object) continue;
        observer.handler(notification);
    }
}

} // namespace

void FakeDistributedNotificationCenter::addObserver(std::string name, std::optional<std::string> object,
                                                    platform::SuspensionBehavior suspension,
                                                    platform::NotificationHandler handler) {
    // Must come before the name is moved into the list, or the entry could lose it.
    journal_.record("distributed.addObserver " + name);
    observers.push_back({std::move(name), std::move(object), suspension, std::move(handler)});
}

void FakeDistributedNotificationCenter::postNotification(const std::string& name,
                                                         const std::optional<std::string>& object,
                                                         const platform::UserInfo& userInfo, bool deliverImmediately) {
    journal_.record("distributed.post " + name);
    posted.push_back({name, object, userInfo, deliverImmediately});
}

void FakeDistributedNotificationCenter::deliver(const platform::Notification& notification) const {
    deliverTo(observers, notification);
}

} // namespace velmo::fake
