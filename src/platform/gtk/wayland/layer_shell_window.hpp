#pragma once

#include <string>

#include "platform/gtk/kde/plasma_desktop.hpp"
#include "platform/gtk/window/window_shell.hpp"

namespace velmo::gtk {

// The desktop window on a Wayland compositor with layer-shell: a layer surface on the background
// layer of the first screen's output, anchored to its four edges, over any exclusive zone of panels,
// never given the keyboard, with an empty input region so that every click reaches what lies
// beneath. Such a surface is on every workspace and in no window list by nature. The floating level
// moves it to the overlay layer, above every window, and back.
//
// Coverage comes from what the compositor says of other windows when it says anything (`coverage` not
// null). Without that it counts as visible whenever it is shown. While Plasma's desktop runs (`desktop`
// not null), the surface is withdrawn, so that it never stands in front of that desktop's icons, and
// only the raised level shows it.
class LayerShellWindow final : public WindowShell {
public:
    LayerShellWindow(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role,
                     const std::string& layerNamespace, Coverage* coverage, PlasmaDesktop* desktop);
    ~LayerShellWindow() override;
    LayerShellWindow(const LayerShellWindow&) = delete;
    LayerShellWindow& operator=(const LayerShellWindow&) = delete;

    void setIgnoresMouseEvents(bool ignores) override;
    // Every behaviour asked for (all workspaces, stationary, out of window cycling) is the layer's own.
    void setCollectionBehavior(std::uint64_t) override {}
    void setLevel(platform::WindowLevel level) override;
    void orderFrontRegardless() override;
    void setFrame(platform::Rect frame, bool display) override;
    std::uint64_t occlusionState() const override { return visible_ ? platform::occlusion_state::visible : 0; }

private:
    static void onMapChange(GtkWidget* widget, gpointer self);

    void placeOnOutput();
    void updateVisibility();
    // Whether the surface is to be mapped now: shown, and not withdrawn beneath a desktop.
    bool belongsOnScreen() const;
    void followDesktop();

    Coverage* coverage_;
    PlasmaDesktop* desktop_;
    Coverage::Observation coverageObservation_;
    Coverage::Observation desktopObservation_;
    ScreenPlace place_; // the output of the monitor the surface is placed on, and its area
    bool ignoresMouseEvents_ = false;
    bool shown_ = false;      // ordered to the front at least once
    bool relayering_ = false; // made anew on another layer
    bool visible_ = false;
};

} // namespace velmo::gtk
