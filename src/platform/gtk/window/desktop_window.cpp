#include "platform/gtk/window/desktop_window.hpp"

#include <gdk/gdkx.h>

#include <cmath>

#include "platform/gtk/window/widget_view.hpp"
#include "platform/web_view.hpp"

namespace velmo::gtk {
namespace {

bool isDesktopLevel(platform::WindowLevel level) { return level < 0; }
bool isRaisedLevel(platform::WindowLevel level) { return level >= platform::floatingWindowLevel; }

// Without a window manager nobody updates WM_STATE; the window is shown again after this long.
constexpr guint retypeFallbackMs = 500;

// Desktop, normal or raised: the three kinds of window X11 window managers tell apart.
int levelClass(platform::WindowLevel level) { return isDesktopLevel(level) ? -1 : isRaisedLevel(level) ? 1 : 0; }

int pixels(double points) { return int(std::lround(points)); }

} // namespace

DesktopWindow::DesktopWindow(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), background_(gtk_css_provider_new()), role_(role),
      frame_(contentRect) {
    g_object_ref_sink(window_);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_decorated(window, styleMask != platform::window_style::borderless);
    gtk_window_set_accept_focus(window, role_.canBecomeKey());
    gtk_window_set_focus_on_map(window, role_.canBecomeKey());
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(background_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    applyHints();
    placeAtFrame();

    g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);
    g_signal_connect(window_, "realize", G_CALLBACK(onRealized), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    occlusion_ = std::make_unique<OcclusionTracker>(window_, [this] {
        if (delegate_) delegate_->windowDidChangeOcclusionState();
    });
}

DesktopWindow::~DesktopWindow() {
    if (pendingShow_) g_source_remove(pendingShow_);
    if (retypeFallback_) g_source_remove(retypeFallback_);
    if (GdkWindow* gdkWindow = gtk_widget_get_window(window_))
        gdk_window_remove_filter(gdkWindow, watchWithdrawal, this);
    occlusion_.reset();
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
    g_object_unref(background_);
}

void DesktopWindow::setTitle(const std::string& title) { gtk_window_set_title(GTK_WINDOW(window_), title.c_str()); }

void DesktopWindow::setBackgroundColor(platform::Color color) {
    const GdkRGBA rgba{color.red, color.green, color.blue, color.alpha};
    gchar* css = gdk_rgba_to_string(&rgba);
    gchar* rule = g_strdup_printf("window { background-color: %s; }", css);
    gtk_css_provider_load_from_data(background_, rule, -1, nullptr);
    g_free(rule);
    g_free(css);
}

void DesktopWindow::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    applyInputShape();
}

void DesktopWindow::setCollectionBehavior(std::uint64_t behavior) {
    collectionBehavior_ = behavior;
    applyHints();
}

void DesktopWindow::setLevel(platform::WindowLevel level) {
    const bool retype = levelClass(level) != levelClass(level_);
    level_ = level;
    if (!retype || retypeFallback_) return; // a retype under way takes the newest level
    if (!gtk_widget_get_visible(window_)) {
        applyHints();
        return;
    }
    // Window managers read the type and state only when they take a window on, and clear the
    // state when they let it go; so the window is withdrawn, and shown again with its new hints
    // once the manager has finished letting it go (it updates WM_STATE then).
    gtk_widget_hide(window_);
    retypeFallback_ = g_timeout_add(retypeFallbackMs, finishRetype, this);
}

GdkFilterReturn DesktopWindow::watchWithdrawal(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* window = static_cast<DesktopWindow*>(self);
    const auto* event = static_cast<const XEvent*>(xevent);
    if (window->retypeFallback_ && event->type == PropertyNotify &&
        event->xproperty.atom ==
            gdk_x11_get_xatom_by_name_for_display(gtk_widget_get_display(window->window_), "WM_STATE"))
        finishRetype(self);
    return GDK_FILTER_CONTINUE;
}

gboolean DesktopWindow::finishRetype(gpointer self) {
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->retypeFallback_) g_source_remove(window->retypeFallback_);
    window->retypeFallback_ = 0;
    window->applyHints();
    window->placeAtFrame();
    gtk_widget_show(window->window_);
    return G_SOURCE_REMOVE;
}

void DesktopWindow::applyHints() {
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_type_hint(window,
                             isDesktopLevel(level_) ? GDK_WINDOW_TYPE_HINT_DESKTOP : GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_keep_below(window, isDesktopLevel(level_));
    gtk_window_set_keep_above(window, isRaisedLevel(level_));
    if (collectionBehavior_ & platform::collection_behavior::canJoinAllSpaces) gtk_window_stick(window);
    else gtk_window_unstick(window);
    const bool skip = collectionBehavior_ & platform::collection_behavior::ignoresCycle;
    gtk_window_set_skip_taskbar_hint(window, skip);
    gtk_window_set_skip_pager_hint(window, skip);
    // Stationary has no X11 counterpart: sticky windows already stay put when the desktop changes.
}

void DesktopWindow::applyInputShape() {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow) return;
    if (!ignoresMouseEvents_) {
        gdk_window_input_shape_combine_region(gdkWindow, nullptr, 0, 0);
        return;
    }
    // An empty input shape: the server sends every pointer event to whatever lies beneath.
    cairo_region_t* nothing = cairo_region_create();
    gdk_window_input_shape_combine_region(gdkWindow, nothing, 0, 0);
    cairo_region_destroy(nothing);
}

void DesktopWindow::placeAtFrame() {
    GtkWindow* window = GTK_WINDOW(window_);
    const int width = std::max(1, pixels(frame_.size.width));
    const int height = std::max(1, pixels(frame_.size.height));
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
    gtk_window_move(window, pixels(frame_.origin.x), pixels(frame_.origin.y));
}

void DesktopWindow::setContentView(platform::WebView& view) {
    GtkWidget* child = dynamic_cast<WidgetView&>(view).widget();
    if (GtkWidget* previous = gtk_bin_get_child(GTK_BIN(window_)))
        gtk_container_remove(GTK_CONTAINER(window_), previous);
    gtk_container_add(GTK_CONTAINER(window_), child);
    gtk_widget_show(child);
}

void DesktopWindow::orderFrontRegardless() {
    // A retype under way shows the window itself, with its new hints, once the manager let it go;
    // shown before that, it would be taken on again with the hints of its old level.
    if (retypeFallback_) return;
    if (gtk_widget_get_visible(window_)) {
        gdk_window_raise(gtk_widget_get_window(window_));
        return;
    }
    // Shown once the caller's turn of the loop is over: a web view mapped before its first load has
    // been asked for blocks its first draw waiting for a frame that nobody is making.
    if (!pendingShow_) pendingShow_ = g_idle_add(showWhenIdle, this);
}

gboolean DesktopWindow::showWhenIdle(gpointer self) {
    auto* window = static_cast<DesktopWindow*>(self);
    window->pendingShow_ = 0;
    gtk_widget_show(window->window_);
    return G_SOURCE_REMOVE;
}

void DesktopWindow::setFrame(platform::Rect frame, bool display) {
    frame_ = frame;
    placeAtFrame();
    if (display) gtk_widget_queue_draw(window_);
}

std::uint64_t DesktopWindow::occlusionState() const {
    return occlusion_->isVisible() ? platform::occlusion_state::visible : 0;
}

void DesktopWindow::onRealized(GtkWidget* widget, gpointer self) {
    gdk_window_add_filter(gtk_widget_get_window(widget), watchWithdrawal, self);
}

gboolean DesktopWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
    // Window managers may reset the input shape when they (re)manage a window.
    static_cast<DesktopWindow*>(self)->applyInputShape();
    return FALSE;
}

gboolean DesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // A window that is not released when closed outlives a close request of the window manager.
    return !static_cast<DesktopWindow*>(self)->releasedWhenClosed_;
}

} // namespace velmo::gtk
