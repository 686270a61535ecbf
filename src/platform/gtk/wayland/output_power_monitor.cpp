#include "platform/gtk/wayland/output_power_monitor.hpp"

#include <wayland-client.h>

#include <utility>

#include "wlr-output-power-management-unstable-v1-client.h"

namespace velmo::gtk {
namespace {

// wlroots tells a mode change only to the client holding the control, which this one must not keep:
// so the mode is asked again this often, while its answer can matter.
constexpr guint askEverySeconds = 5;

} // namespace

OutputPowerMonitor::OutputPowerMonitor(zwlr_output_power_manager_v1* manager, std::function<wl_output*()> output,
                                       DisplaysAsleepSource source, std::function<void()> cannotTell)
    : manager_(manager), output_(std::move(output)), source_(source), cannotTell_(std::move(cannotTell)) {
    startAsking();
}

OutputPowerMonitor::~OutputPowerMonitor() {
    stopAsking();
    letGo();
}

void OutputPowerMonitor::setWallpaperPlaying(bool playing) {
    wallpaperPlaying_ = playing;
    if (playing) startAsking();
    else if (!outputOff_) stopAsking();
}

void OutputPowerMonitor::startAsking() {
    if (poll_ || refused_) return;
    ask(this);
    poll_ = g_timeout_add_seconds(askEverySeconds, &OutputPowerMonitor::ask, this);
}

void OutputPowerMonitor::stopAsking() {
    if (poll_) g_source_remove(std::exchange(poll_, 0));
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
    self->outputOff_ = mode == ZWLR_OUTPUT_POWER_V1_MODE_OFF;
    // With the output on and no wallpaper playing, the next answer changes nothing until one plays.
    if (!self->outputOff_ && !self->wallpaperPlaying_) self->stopAsking();
    self->source_.found();
    self->source_.report(self->outputOff_);
}

void OutputPowerMonitor::onFailed(void* data, zwlr_output_power_v1*) {
    // Another client holds the control for now, or the output went away: nothing is known this time.
    auto* self = static_cast<OutputPowerMonitor*>(data);
    self->letGo();
    if (self->answered_) return;
    self->refused_ = true;
    self->stopAsking();
    if (auto cannotTell = std::exchange(self->cannotTell_, {})) cannotTell();
}

void OutputPowerMonitor::letGo() {
    if (control_) zwlr_output_power_v1_destroy(control_);
    control_ = nullptr;
}

} // namespace velmo::gtk
