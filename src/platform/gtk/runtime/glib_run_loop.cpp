#include "platform/gtk/runtime/glib_run_loop.hpp"

#include <glib.h>

#include <cmath>

namespace velmo::gtk {
namespace {

// What a timeout source carries; shared with the Timer handed out so that either side may end first.
struct TimerState {
    std::function<void()> block;
    bool repeats = false;
    guint sourceId = 0;
    bool valid = true;
};

class GlibTimer final : public platform::Timer {
public:
    explicit GlibTimer(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}

    void invalidate() override {
        if (!state_->valid) return;
        state_->valid = false;
        g_source_remove(state_->sourceId);
    }
    bool isValid() const override { return state_->valid; }

private:
    std::shared_ptr<TimerState> state_;
};

guint milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return guint(std::min(std::llround(seconds * 1000.0), static_cast<long long>(G_MAXUINT)));
}

gboolean fireTimer(gpointer data) {
    // A copy keeps the state alive even if the block drops the last Timer.
    const std::shared_ptr<TimerState> state = *static_cast<std::shared_ptr<TimerState>*>(data);
    if (!state->valid) return G_SOURCE_REMOVE;
    if (!state->repeats) state->valid = false;
    const auto block = state->block;
    block();
    return state->repeats && state->valid ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void forgetTimer(gpointer data) { delete static_cast<std::shared_ptr<TimerState>*>(data); }

gboolean runBlockOnce(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void forgetBlock(gpointer data) { delete static_cast<std::function<void()>*>(data); }

} // namespace

std::shared_ptr<platform::Timer> GlibRunLoop::scheduleTimer(double interval, bool repeats,
                                                            std::function<void()> block) {
    auto state = std::make_shared<TimerState>();
    state->block = std::move(block);
    state->repeats = repeats;
    state->sourceId = g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds(interval), fireTimer,
                                         new std::shared_ptr<TimerState>(state), forgetTimer);
    return std::make_shared<GlibTimer>(std::move(state));
}

void GlibRunLoop::runAfter(double delay, std::function<void()> block) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds(delay), runBlockOnce,
                       new std::function<void()>(std::move(block)), forgetBlock);
}

void GlibRunLoop::runOnMain(std::function<void()> block) {
    // Always deferred, also on the main thread: the block runs when the loop is free, never inside
    // the caller. Attaching a source to a context is safe from any thread.
    g_autoptr(GSource) source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runBlockOnce, new std::function<void()>(std::move(block)), forgetBlock);
    g_source_attach(source, g_main_context_default());
}

} // namespace velmo::gtk
