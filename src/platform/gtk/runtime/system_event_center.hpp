#pragma once

#include <functional>
#include <vector>

#include "platform/run_loop.hpp"
#include "platform/system_events.hpp"

namespace velmo::gtk {

// Hands each system event that the backend's monitors observe to its subscribers. Handlers always
// run on the main thread: a post from another thread is handed over to the main loop first.
// Subscriptions are made on the main thread.
class SystemEventCenter final : public platform::SystemEvents {
public:
    explicit SystemEventCenter(platform::RunLoop& runLoop) : runLoop_(runLoop) {}

    void subscribe(platform::SystemEvent event, std::function<void()> handler) override;
    void post(platform::SystemEvent event);

private:
    struct Subscription {
        platform::SystemEvent event;
        std::function<void()> handler;
    };

    void deliver(platform::SystemEvent event);

    platform::RunLoop& runLoop_;
    std::vector<Subscription> subscriptions_;
};

// How a monitor reports what it observed. Always called on the main thread.
using SystemEventPoster = std::function<void(platform::SystemEvent event)>;

} // namespace velmo::gtk
