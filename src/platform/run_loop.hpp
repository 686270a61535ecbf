#pragma once

#include <functional>
#include <memory>

namespace velmo::platform {

// A timer on the main run loop. Invalidating stops any later firing; invalidating a one-shot timer
// that has fired, or an invalid timer, has no effect.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// The main thread's run loop and queue.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    // Schedules a timer that first fires `interval` seconds from now and, when it repeats, every
    // `interval` seconds after that. The block runs on the main thread.
    virtual std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> block) = 0;

    // Runs the block once on the main thread, `delay` seconds from now.
    virtual void runAfter(double delay, std::function<void()> block) = 0;

    // Runs the block on the main thread as soon as the loop is free. Safe to call from any thread.
    virtual void runOnMain(std::function<void()> block) = 0;

    virtual bool isMainThread() const = 0;
};

// Runs the block at once on the main thread, or hands it over to the main thread from any other.
inline void performOnMainThread(RunLoop& runLoop, std::function<void()> block) {
    if (runLoop.isMainThread()) block();
    else runLoop.runOnMain(std::move(block));
}

} // namespace velmo::platform
