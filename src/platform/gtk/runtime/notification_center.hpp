#pragma once

#include <mutex>
#include <vector>

#include "platform/notifications.hpp"
#include "platform/run_loop.hpp"

namespace velmo::gtk {

// A notification centre within the process. Handlers always run on the main thread: a post from
// another thread is handed over to the main loop first.
class LocalNotificationCenter final : public platform::NotificationCenter {
public:
    explicit LocalNotificationCenter(platform::RunLoop& runLoop) : runLoop_(runLoop) {}

    void addObserver(std::string name, std::optional<std::string> object,
                     platform::NotificationHandler handler) override;
    void post(platform::Notification notification);
    void post(std::string_view name) { post(platform::Notification{std::string(name), {}, {}, {}}); }

private:
    struct Observer {
        std::string name;
        std::optional<std::string> object;
        platform::NotificationHandler handler;
    };

    void deliver(const platform::Notification& notification);

    platform::RunLoop& runLoop_;
    std::mutex mutex_;
    std::vector<Observer> observers_;
};

} // namespace velmo::gtk
