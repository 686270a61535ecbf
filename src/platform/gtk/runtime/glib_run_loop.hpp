#pragma once

#include <thread>

#include "platform/run_loop.hpp"

namespace velmo::gtk {

// The main thread's run loop is GLib's default main context: timers are timeout sources, hand-overs
// are idle sources attached from whatever thread asks.
class GlibRunLoop final : public platform::RunLoop {
public:
    // Made on the main thread; that thread is the one isMainThread() recognises.
    GlibRunLoop() : mainThread_(std::this_thread::get_id()) {}

    std::shared_ptr<platform::Timer> scheduleTimer(double interval, bool repeats, std::function<void()> block) override;
    void runAfter(double delay, std::function<void()> block) override;
    void runOnMain(std::function<void()> block) override;
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

private:
    const std::thread::id mainThread_;
};

} // namespace velmo::gtk
