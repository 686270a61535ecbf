#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.hpp"

struct wl_output;

namespace velmo::gtk {

// A screen that a wallpaper surface is on: its output where the session names outputs (Wayland's),
// and its area in the screens' layout.
struct ScreenPlace {
    const wl_output* output = nullptr;
    platform::Rect area;
};

// One window of another program, as much as a desktop tells of it.
struct OtherWindow {
    std::optional<platform::Rect> area; // in the screens' layout
    bool active = false;
    bool minimised = false;
    bool fullscreen = false;
    bool maximised = false;
    // Known to be on a workspace that is shown. Lists that also hold the windows of hidden workspaces
    // leave it false; of those, only the active window is surely shown.
    bool onShownWorkspace = false;
    std::vector<const wl_output*> outputs; // where the desktop names the outputs it is shown on
};

// What one desktop tells of the other windows in front of the wallpaper on a screen.
struct OtherWindows {
    std::vector<OtherWindow> windows;
    // The part of the screen left to windows, without the strips that panels keep for themselves and
    // draw over the wallpaper; none when the desktop does not tell it, and the whole screen counts.
    std::optional<platform::Rect> workArea;
    // Slits this wide at the edges, twice as wide between windows, count as hidden: a wallpaper seen
    // only through the gaps that a tiling desktop leaves is not worth its frames.
    double gapAllowance = 0;
};

// Whether the windows hide the wallpaper on `screen`: a shown window, not minimised, fullscreen or
// maximised, on that screen (one of its outputs, else its area over part of the screen) hides all
// of it; otherwise the areas of the windows on shown workspaces must hide all of the screen's work
// area, within the gap allowance.
bool hidesScreen(const OtherWindows& others, const ScreenPlace& screen);

} // namespace velmo::gtk
