#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/window/coverage.hpp"
#include "platform/gtk/window/window_shell.hpp"
#include "platform/gtk/x11/stacking_way.hpp"

namespace velmo::gtk {

// Kept out of this header, so that what includes it sees no Xlib.
class IconHostStacking;
class OcclusionTracker;
class X11Display;

// The desktop window on X11: a level below zero makes it a desktop-type, keep-below window kept
// beneath the icon hosts' windows, the floating level a normal keep-above one. Everything is set
// before the window is mapped; a change of level on a mapped window hides, retypes and shows it
// again, which is what window managers follow. Under window managers that do not keep a desktop window
// beneath the others it is an override-redirect window that Velmo keeps at the bottom itself, and
// raises for a peek. What the desktop itself says covers the wallpaper's screen (`coverage`, when
// given) hides it too, except while it is raised; where it says it reveals the screen, it shows it.
class X11DesktopWindow final : public WindowShell {
public:
    X11DesktopWindow(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role,
                     BackendLog log, Coverage* coverage);
    ~X11DesktopWindow() override;
    X11DesktopWindow(const X11DesktopWindow&) = delete;
    X11DesktopWindow& operator=(const X11DesktopWindow&) = delete;

    void setIgnoresMouseEvents(bool ignores) override;
    void setCollectionBehavior(std::uint64_t behavior) override;
    void setLevel(platform::WindowLevel level) override;
    void orderFrontRegardless() override;
    void setFrame(platform::Rect frame, bool display) override;
    std::uint64_t occlusionState() const override;

private:
    static gboolean onMapped(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void onRealized(GtkWidget* widget, gpointer self);
    static gboolean finishRetype(gpointer self);

    // Type, layer, stickiness and taskbar hints from the level and the collection behaviour.
    void applyHints();
    void placeAtFrame();
    void withdrawAndShowAgain();
    void takeFocusForPeek();
    void noteDesktopCover(const std::string& program);
    // The window manager keeps the window above an icon host: it goes to the bottom of the stack instead.
    void cannotGoBeneath(const std::string& program);

    BackendLog log_;
    Coverage* coverage_;
    std::shared_ptr<X11Display> display_; // shared with the other screens' windows and the screen saver watch
    std::optional<std::string> windowManager_;
    StackingWay way_;
    bool canBecomeKey_;
    std::unique_ptr<OcclusionTracker> occlusion_;
    std::unique_ptr<IconHostStacking> stacking_;
    std::set<std::string> namedCovers_; // each program that covers the wallpaper is logged once
    Coverage::Observation coverageObservation_;
    std::uint64_t collectionBehavior_ = 0;
    guint retypeFallback_ = 0; // set while a retype waits for the window manager
    bool ignoresMouseEvents_ = false;
};

} // namespace velmo::gtk
