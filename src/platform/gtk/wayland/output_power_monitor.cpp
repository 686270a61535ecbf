#include "platform/gtk/wayland/output_power_monitor.hpp"

#include <wayland-client.h>

#include <utility>

#include "wlr-output-power-management-unstable-v1-client.h"

namespace velmo::gtk {
namespace {

constexpr guint askEverySeconds = 5;

} // namespace

OutputPowerMonitor::OutputPowerMonitor(zwlr_output_power_manager_v1* manager, std::function<wl_output*()> output,
                                       DisplaysAsleepSource source, std::function<void()> cannotTell)
    : manager_(manager), output_(std::move(output)), source_(source), cannotTell_(std::move(cannotTell)) {
    ask(this);
    poll_ = g_timeout_add_seconds(askEverySeconds, &OutputPowerMonitor::ask, this);
}

OutputPowerMonitor::~OutputPowerMonitor() {
    if (poll_) g_source_remove(poll_);
    letGo();
}

gboolean OutputPowerMonitor::ask(gpointer data) {
    auto* self = static_cast<OutputPowerMonitor*>(data);
    if (self->control_) return G_SOURCE_CONTINUE; // the last question is still open
    wl_output* output = self->output_();
    if (!output) return G_SOURCE_CONTINUE;
    static constexpr zwlr_output_power_v1_listener listener{onMode, onFailed};
    self->control_ = zwlr_output_power_manager_v1_get_output_power(self->manager_, output);
    zwlr_output_power_v1_add_listener(self->control_, &listener, self);
    return G_SOURCE_CONTINUE;
}

void OutputPowerMonitor::onMode(void* data, zwlr_output_power_v1*, std::uint32_t mode) {
    auto* self = static_cast<OutputPowerMonitor*>(data);
    self->letGo();
    self->answered_ = true;
    self->source_.found();
    self->source_.report(mode == ZWLR_OUTPUT_POWER_V1_MODE_OFF);
}

void OutputPowerMonitor::onFailed(void* data, zwlr_output_power_v1*) {
    // Another client holds the control for now, or the output went away: nothing is known this time.
    auto* self = static_cast<OutputPowerMonitor*>(data);
    self->letGo();
    if (self->answered_) return;
    g_source_remove(self->poll_);
    self->poll_ = 0;
    if (auto cannotTell = std::exchange(self->cannotTell_, {})) cannotTell();
}

void OutputPowerMonitor::letGo() {
    if (control_) zwlr_output_power_v1_destroy(control_);
    control_ = nullptr;
}

} // namespace velmo::gtk
