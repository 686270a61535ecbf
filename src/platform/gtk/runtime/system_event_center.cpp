#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

void SystemEventCenter::subscribe(platform::SystemEvent event, std::function<void()> handler) {
    subscriptions_.push_back({event, std::move(handler)});
}

void SystemEventCenter::post(platform::SystemEvent event) {
    platform::performOnMainThread(runLoop_, [this, event] { deliver(event); });
}

void SystemEventCenter::deliver(platform::SystemEvent event) {
    // A copy, so that a handler may subscribe while it runs; the new subscription hears the next post.
    const auto subscriptions = subscriptions_;
    for (const auto& subscription : subscriptions)
        if (subscription.event == event) subscription.handler();
}

} // namespace velmo::gtk
