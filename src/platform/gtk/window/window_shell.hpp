#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/window.hpp"

namespace velmo::gtk {

// What the desktop window is made of in either kind of session: an undecorated GtkWindow that takes
// focus only if its role allows, its background colour, its content and the delegate it tells.
// A session's window adds how it is placed, stacked, shown and found visible.
class WindowShell : public platform::Window {
public:
    WindowShell(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role);
    ~WindowShell() override;
    WindowShell(const WindowShell&) = delete;
    WindowShell& operator=(const WindowShell&) = delete;

    void setTitle(const std::string& title) override;
    void setBackgroundColor(platform::Color color) override;
    void setReleasedWhenClosed(bool released) override { releasedWhenClosed_ = released; }
    platform::WindowLevel level() const override { return level_; }
    void setDelegate(platform::WindowDelegate* delegate) override { delegate_ = delegate; }
    void setContentView(platform::WebView& view) override;
    platform::Rect frame() const override { return frame_; }

protected:
    GtkWidget* widget() const { return window_; }
    GtkWindow* gtkWindow() const { return GTK_WINDOW(window_); }
    void tellOcclusionChanged() const;
    void tellHiddenByDesktopProgram(const std::string& program) const;
    // Shown once the caller's turn of the loop is over: a web view mapped before its first load has
    // been asked for blocks its first draw waiting for a frame that nobody is making.
    void showSoon();
    // An empty input region lets every pointer event through to what lies beneath; none restores it.
    void applyInputShape(bool ignoresMouseEvents) const;

    platform::Rect frame_;
    platform::WindowLevel level_ = 0;

private:
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean showWhenIdle(gpointer self);

    GtkWidget* window_;
    GtkCssProvider* background_;
    platform::WindowDelegate* delegate_ = nullptr;
    guint pendingShow_ = 0;
    bool releasedWhenClosed_ = true;
};

} // namespace velmo::gtk
