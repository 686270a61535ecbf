#pragma once

#include <functional>
#include <vector>

#include "fake/journal.hpp"
#include "platform/system_events.hpp"

namespace velmo::fake {

// Delivers synchronously, on the posting thread, to every subscriber of the event: a test that posts
// from another thread plays a platform that reports there.
class FakeSystemEvents final : public platform::SystemEvents {
public:
    explicit FakeSystemEvents(Journal& journal) : journal_(journal) {}

    void subscribe(platform::SystemEvent event, std::function<void()> handler) override;
    void post(platform::SystemEvent event) const;

private:
    struct Subscription {
        platform::SystemEvent event;
        std::function<void()> handler;
    };

    Journal& journal_;
    std::vector<Subscription> subscriptions_;
};

} // namespace velmo::fake
