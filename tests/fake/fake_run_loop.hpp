#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fake/journal.hpp"
#include "platform/run_loop.hpp"

namespace velmo::fake {

// A run loop on a virtual clock. Nothing runs until a test advances it; then every due timer and
// delayed block runs in time order (ties in the order they were scheduled).
class FakeRunLoop final : public platform::RunLoop {
public:
    explicit FakeRunLoop(Journal& journal) : journal_(journal), mainThread_(std::this_thread::get_id()) {}

    std::shared_ptr<platform::Timer> scheduleTimer(double interval, bool repeats, std::function<void()> block) override;
    void runAfter(double delay, std::function<void()> block) override;
    void runOnMain(std::function<void()> block) override;
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    // Seconds of virtual time since the loop was made.
    double now() const { return now_; }

    // Moves the clock forward, running everything that falls due on the way.
    void advance(double seconds);

    // Runs what is due now (blocks handed over with runOnMain included) without moving the clock.
    void drain() { advance(0); }

    // Timers that are scheduled and still valid.
    std::size_t activeTimerCount() const;

private:
    class FakeTimer;
    struct Entry {
        double due;
        unsigned long sequence;
        std::function<void()> block;
        std::shared_ptr<FakeTimer> timer; // set for timers
    };

    void schedule(double due, std::function<void()> block, std::shared_ptr<FakeTimer> timer);
    bool runNextDue(double until);
    void takeHandedOverBlocks();

    Journal& journal_;
    std::thread::id mainThread_;
    double now_ = 0;
    unsigned long sequence_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::weak_ptr<FakeTimer>> timers_;
    std::mutex handOverMutex_;
    std::vector<std::function<void()>> handedOver_;
};

} // namespace velmo::fake
