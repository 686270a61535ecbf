#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/gtk/window/occlusion_tracker.hpp"
#include "platform/window.hpp"

namespace velmo::gtk {

// A GtkWindow that can sit on the desktop: a level below zero makes it a desktop-type, keep-below
// window, the floating level a normal keep-above one. Everything is set before the window is
// mapped; a change of level on a mapped window hides, retypes and shows it again, which is what
// window managers follow.
class DesktopWindow final : public platform::Window {
public:
    DesktopWindow(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void setTitle(const std::string& title) override;
    void setOpaque(bool opaque) override { opaque_ = opaque; }
    void setBackgroundColor(platform::Color color) override;
    void setHasShadow(bool hasShadow) override { hasShadow_ = hasShadow; }
    void setReleasedWhenClosed(bool released) override { releasedWhenClosed_ = released; }
    void setIgnoresMouseEvents(bool ignores) override;
    void setCollectionBehavior(std::uint64_t behavior) override;
    void setLevel(platform::WindowLevel level) override;
    platform::WindowLevel level() const override { return level_; }
    void setDelegate(platform::WindowDelegate* delegate) override { delegate_ = delegate; }
    void setContentView(platform::WebView& view) override;
    void orderFrontRegardless() override;
    void setFrame(platform::Rect frame, bool display) override;
    platform::Rect frame() const override { return frame_; }
    std::uint64_t occlusionState() const override;

private:
    static gboolean onMapped(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean showWhenIdle(gpointer self);
    static void onRealized(GtkWidget* widget, gpointer self);
    static GdkFilterReturn watchWithdrawal(GdkXEvent* xevent, GdkEvent* event, gpointer self);
    static gboolean finishRetype(gpointer self);

    // Type, layer, stickiness and taskbar hints from the level and the collection behaviour.
    void applyHints();
    void applyInputShape();
    void placeAtFrame();

    GtkWidget* window_;
    GtkCssProvider* background_;
    const platform::WindowRole& role_;
    std::unique_ptr<OcclusionTracker> occlusion_;
    platform::WindowDelegate* delegate_ = nullptr;
    platform::Rect frame_;
    platform::WindowLevel level_ = 0;
    std::uint64_t collectionBehavior_ = 0;
    guint pendingShow_ = 0;
    guint retypeFallback_ = 0; // set while a retype waits for the window manager
    bool ignoresMouseEvents_ = false;
    // Kept for the platforms where they mean something; X11 windows have no such switches.
    bool opaque_ = true;
    bool hasShadow_ = true;
    bool releasedWhenClosed_ = true;
};

} // namespace velmo::gtk
