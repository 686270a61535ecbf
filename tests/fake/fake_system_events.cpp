/*
 * Keeps subscriptions in a list and, when a test posts an event, calls its handlers directly, in
 * the order they subscribed.
 */
#include "fake/fake_system_events.hpp"

#include <string>

namespace velmo::fake {

void FakeSystemEvents::subscribe(platform::SystemEvent event, std::function<void()> handler) {
    journal_.record("systemEvents.subscribe " + std::string(platform::systemEventName(event)));
    // Subscribing twice to one event adds two entries, so a single post calls both handlers.
    subscriptions_.push_back({event, std::move(handler)});
}

void FakeSystemEvents::post(platform::SystemEvent event) const {
    for (const auto& subscription : subscriptions_)
        if (subscription.event == event) subscription.handler();
}

} // namespace velmo::fake
