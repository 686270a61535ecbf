#pragma once

#include <glib.h>

#include <functional>

#include "platform/gtk/system_events/displays_asleep.hpp"

struct wl_output;
struct zwlr_output_power_manager_v1;
struct zwlr_output_power_v1;

namespace velmo::gtk {

// The displays asleep as a wlroots compositor tells it: the power mode of the wallpaper's output
// (zwlr_output_power_manager_v1), which `swaymsg output '*' dpms off` and swayidle turn off. wlroots
// gives one client at a time an output's power control and refuses every later one, so holding it
// would keep the user's own tools (wlopm, a shell) from turning the screen off: the control is taken
// for its first answer only, and asked again every few seconds while the answer can matter: while a
// wallpaper plays (the screens may go off), and while the output is off (its coming back lets one
// play). Covered or paused with the output on, nothing is asked until a wallpaper plays again, which
// asks at once. The source is found at the first answer and says asleep while the output is off.
// Refused before any answer (another client holds the control for good, as a phone shell does), it
// tells `cannotTell`, once, and asks no more.
class OutputPowerMonitor {
public:
    // `output` names the wallpaper's output at each question; null while there is none.
    OutputPowerMonitor(zwlr_output_power_manager_v1* manager, std::function<wl_output*()> output,
                       DisplaysAsleepSource source, std::function<void()> cannotTell);
    ~OutputPowerMonitor();
    OutputPowerMonitor(const OutputPowerMonitor&) = delete;
    OutputPowerMonitor& operator=(const OutputPowerMonitor&) = delete;

    // Asking from the start, as for a wallpaper that plays.
    void setWallpaperPlaying(bool playing);

private:
    void startAsking();
    void stopAsking();
    static gboolean ask(gpointer self);
    static void onMode(void* self, zwlr_output_power_v1* control, std::uint32_t mode);
    static void onFailed(void* self, zwlr_output_power_v1* control);

    void letGo();
    zwlr_output_power_manager_v1* manager_;
    std::function<wl_output*()> output_;
    DisplaysAsleepSource source_;
    std::function<void()> cannotTell_;
    zwlr_output_power_v1* control_ = nullptr; // taken until its answer comes
    bool answered_ = false;
    bool outputOff_ = false; // as last answered
    bool refused_ = false;   // before any answer: asked no more
    bool wallpaperPlaying_ = true;
    guint poll_ = 0;
};

} // namespace velmo::gtk
