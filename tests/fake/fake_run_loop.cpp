/*
 * Timers, delayed blocks and blocks handed over through runOnMain all become entries in one
 * unsorted list, each with a due time and a sequence number. Advancing the clock picks the
 * earliest entry again and again, moves the clock to its due time and runs it on the calling
 * thread. Only the handed-over blocks are guarded by a mutex, so the rest of the loop's state
 * belongs to one thread.
 */
#include "fake/fake_run_loop.hpp"

#include <algorithm>

#include "fake/text.hpp"

namespace velmo::fake {

class FakeRunLoop::FakeTimer final : public platform::Timer {
public:
    FakeTimer(double interval, bool repeats, std::function<void()> block)
        : interval(interval), repeats(repeats), block(std::move(block)) {}
    // Clears the flag but leaves the queued entry, which runNextDue drops when it falls due.
    void invalidate() override { valid = false; }
    bool isValid() const override { return valid; }

    const double interval;
    const bool repeats;
    const std::function<void()> block;
    bool valid = true;
};

std::shared_ptr<platform::Timer> FakeRunLoop::scheduleTimer(double interval, bool repeats,
                                                            std::function<void()> block) {
    journal_.record("runLoop.scheduleTimer " + number(interval) + (repeats ? " repeating" : " once"));
    auto timer = std::make_shared<FakeTimer>(interval, repeats, std::move(block));
    timers_.push_back(timer);
    schedule(now_ + interval, {}, timer);
    return timer;
}

void FakeRunLoop::runAfter(double delay, std::function<void()> block) {
    journal_.record("runLoop.runAfter " + number(delay));
    schedule(now_ + delay, std::move(block), nullptr);
}

void FakeRunLoop::runOnMain(std::function<void()> block) {
    std::lock_guard lock(handOverMutex_);
    handedOver_.push_back(std::move(block));
}

void FakeRunLoop::schedule(double due, std::function<void()> block, std::shared_ptr<FakeTimer> timer) {
    entries_.push_back(Entry{due, sequence_++, std::move(block), std::move(timer)});
}

void FakeRunLoop::takeHandedOverBlocks() {
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard lock(handOverMutex_);
        blocks.swap(handedOver_);
    }
    for (auto& block : blocks) schedule(now_, std::move(block), nullptr);
}

bool FakeRunLoop::runNextDue(double until) {
    takeHandedOverBlocks();
    const auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next == entries_.end() || next->due > until) return false;
    // Moved out and erased before anything runs, because the block may schedule more and so
    // reallocate the list.
    Entry entry = std::move(*next);
    entries_.erase(next);
    // Keeps the clock from going back when the due time has already passed, as after a negative
    // delay.
    now_ = std::max(now_, entry.due);
    if (entry.timer) {
        // True although nothing ran: an entry was used up, and false would end advance with later
        // ones still due.
        if (!entry.timer->valid) return true;
        // Queued again before the block runs, so the block can still invalidate its own timer. The
        // next time counts from the due time: a 2-second timer made at 0 and advanced by 5 runs at
        // 2 and 4, then waits for 6.
        if (entry.timer->repeats) schedule(entry.due + entry.timer->interval, {}, entry.timer);
        else entry.timer->valid = false;
        entry.timer->block();
    } else {
        entry.block();
    }
    return true;
}

void FakeRunLoop::advance(double seconds) {
    const double until = now_ + seconds;
    while (runNextDue(until)) {
    }
    now_ = until;
}

std::size_t FakeRunLoop::activeTimerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const std::weak_ptr<FakeTimer>& weak) {
        const auto timer = weak.lock();
        return timer && timer->valid;
    });
}

} // namespace velmo::fake
