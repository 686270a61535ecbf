#include "platform/gtk/x11/x11_desktop_window.hpp"

#include <gdk/gdkx.h>

#include <cmath>
#include <utility>

#include "platform/gtk/x11/icon_host_stacking.hpp"
#include "platform/gtk/x11/occlusion_tracker.hpp"
#include "platform/gtk/x11/x11_display.hpp"
#include "platform/gtk/x11/x11_requests.hpp"
#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {
namespace {

bool isDesktopLevel(platform::WindowLevel level) { return level < 0; }
bool isRaisedLevel(platform::WindowLevel level) { return level >= platform::floatingWindowLevel; }

// Without a window manager nobody updates WM_STATE; the window is shown again after this long.
constexpr guint retypeFallbackMs = 500;

// Desktop, normal or raised: the three kinds of window X11 window managers tell apart.
int levelClass(platform::WindowLevel level) { return isDesktopLevel(level) ? -1 : isRaisedLevel(level) ? 1 : 0; }

int pixels(double points) { return int(std::lround(points)); }

// Every screen's window takes the same way; the log says it once.
bool stackingWayLogged = false;

std::optional<std::string> runningWindowManager(X11Display& display) {
    return windowManagerName(display.reader(), display.atoms(), display.root());
}

} // namespace

X11DesktopWindow::X11DesktopWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                   const platform::WindowRole& role, BackendLog log, Coverage* coverage)
    : WindowShell(contentRect, styleMask, role), log_(std::move(log)), coverage_(coverage),
      display_(X11Display::of(gdk_display_get_default())), windowManager_(runningWindowManager(*display_)),
      way_(stackingWayFor(windowManager_)), canBecomeKey_(role.canBecomeKey()) {
    if (!std::exchange(stackingWayLogged, true)) log_(describeStackingWay(way_, windowManager_));
    applyHints();
    placeAtFrame();

    g_signal_connect(widget(), "map-event", G_CALLBACK(onMapped), this);
    g_signal_connect(widget(), "realize", G_CALLBACK(onRealized), this);
    // The window manager has let the window go once it updates WM_STATE.
    display_->observeEvents(this, [this](const XEvent& event) {
        GdkWindow* gdkWindow = gtk_widget_get_window(widget());
        if (retypeFallback_ && gdkWindow && event.type == PropertyNotify &&
            event.xproperty.atom == display_->atoms().wmState && event.xproperty.window == GDK_WINDOW_XID(gdkWindow))
            finishRetype(this);
    });
    occlusion_ = std::make_unique<OcclusionTracker>(
        widget(), *display_, [this] { tellOcclusionChanged(); },
        [this](const std::string& program) { noteDesktopCover(program); });
    stacking_ = std::make_unique<IconHostStacking>(widget(), *display_, way_,
                                                   [this](const std::string& program) { cannotGoBeneath(program); });
    if (coverage_) coverageObservation_ = coverage_->observe([this] { tellOcclusionChanged(); });
}

X11DesktopWindow::~X11DesktopWindow() {
    if (retypeFallback_) g_source_remove(retypeFallback_);
    display_->observeEvents(this, {});
    stacking_.reset();
    occlusion_.reset();
    g_signal_handlers_disconnect_by_data(widget(), this);
}

void X11DesktopWindow::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    applyInputShape(ignoresMouseEvents_);
}

void X11DesktopWindow::setCollectionBehavior(std::uint64_t behavior) {
    collectionBehavior_ = behavior;
    applyHints();
}

void X11DesktopWindow::setLevel(platform::WindowLevel level) {
    const bool retype = levelClass(level) != levelClass(level_);
    level_ = level;
    stacking_->setActive(isDesktopLevel(level_));
    if (way_ == StackingWay::bottomOfStack) {
        // No manager reads its hints: a peek simply raises it. Lowered again in place, xfwm4's compositor
        // would go on painting it over everything; shown anew and lowered at once, it is painted beneath.
        if (!gtk_widget_get_visible(widget()) || retypeFallback_) return;
        if (isRaisedLevel(level_)) gdk_window_raise(gtk_widget_get_window(widget()));
        else if (retype) withdrawAndShowAgain();
        return;
    }
    if (!retype || retypeFallback_) return; // a retype under way takes the newest level
    if (!gtk_widget_get_visible(widget())) {
        applyHints();
        return;
    }
    withdrawAndShowAgain();
}

gboolean X11DesktopWindow::finishRetype(gpointer self) {
    auto* window = static_cast<X11DesktopWindow*>(self);
    if (window->retypeFallback_) g_source_remove(window->retypeFallback_);
    window->retypeFallback_ = 0;
    window->applyHints();
    window->placeAtFrame();
    gtk_widget_show(window->widget());
    if (window->way_ == StackingWay::desktopWindow && isRaisedLevel(window->level_)) window->takeFocusForPeek();
    // Showing raises the window; at the bottom of the stack it goes down again before anything is painted.
    if (window->way_ == StackingWay::bottomOfStack && isDesktopLevel(window->level_))
        gdk_window_lower(gtk_widget_get_window(window->widget()));
    return G_SOURCE_REMOVE;
}

void X11DesktopWindow::withdrawAndShowAgain() {
    // Window managers read the type and state only when they take a window on, and clear the
    // state when they let it go; so the window is withdrawn, and shown again with its new hints
    // once the manager has finished letting it go (it updates WM_STATE then).
    gtk_widget_hide(widget());
    retypeFallback_ = g_timeout_add(retypeFallbackMs, finishRetype, this);
}

// marco and openbox keep a focused fullscreen window above every keep-above one; a peek comes over it
// only once it has the focus, asked for with the server's current time so that focus-stealing
// prevention lets it through. Going back, the window is withdrawn and the manager focuses the window
// in front again.
void X11DesktopWindow::takeFocusForPeek() {
    GdkWindow* gdkWindow = gtk_widget_get_window(widget());
    if (gdkWindow) gtk_window_present_with_time(gtkWindow(), gdk_x11_get_server_time(gdkWindow));
}

void X11DesktopWindow::applyHints() {
    GtkWindow* window = gtkWindow();
    const bool focusable = canBecomeKey_ || (way_ == StackingWay::desktopWindow && isRaisedLevel(level_));
    gtk_window_set_accept_focus(window, focusable);
    gtk_window_set_focus_on_map(window, focusable);
    if (GdkWindow* gdkWindow = gtk_widget_get_window(widget()))
        gdk_window_set_override_redirect(gdkWindow, way_ == StackingWay::bottomOfStack);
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

void X11DesktopWindow::placeAtFrame() {
    GtkWindow* window = gtkWindow();
    const int width = std::max(1, pixels(frame_.size.width));
    const int height = std::max(1, pixels(frame_.size.height));
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
    gtk_window_move(window, pixels(frame_.origin.x), pixels(frame_.origin.y));
}

void X11DesktopWindow::orderFrontRegardless() {
    // A retype under way shows the window itself, with its new hints, once the manager let it go;
    // shown before that, it would be taken on again with the hints of its old level.
    if (retypeFallback_) return;
    if (gtk_widget_get_visible(widget())) {
        // At the bottom of the stack only a peek stands in front; the stacking keeps it down otherwise.
        if (way_ == StackingWay::desktopWindow || isRaisedLevel(level_))
            gdk_window_raise(gtk_widget_get_window(widget()));
        return;
    }
    showSoon();
}

void X11DesktopWindow::setFrame(platform::Rect frame, bool display) {
    frame_ = frame;
    placeAtFrame();
    if (display) gtk_widget_queue_draw(widget());
}

std::uint64_t X11DesktopWindow::occlusionState() const {
    const ScreenPlace screen{nullptr, frame_};
    const bool coveredByDesktop = coverage_ && !isRaisedLevel(level_) && coverage_->covers(screen);
    const bool revealedByDesktop = coverage_ && coverage_->reveals(screen);
    return (occlusion_->isVisible() || revealedByDesktop) && !coveredByDesktop ? platform::occlusion_state::visible : 0;
}

void X11DesktopWindow::noteDesktopCover(const std::string& program) {
    if (!namedCovers_.insert(program).second) return;
    log_("covered by the desktop window of " + program + ", which paints its own background over the wallpaper");
    tellHiddenByDesktopProgram(program);
}

void X11DesktopWindow::cannotGoBeneath(const std::string& program) {
    if (way_ == StackingWay::bottomOfStack) return;
    log_((windowManager_ ? *windowManager_ : std::string("the window manager")) +
         " does not put the wallpaper beneath the desktop window of " + program +
         ", so the wallpaper goes to the bottom of the stacking order and stays behind its icons");
    way_ = StackingWay::bottomOfStack;
    stacking_->setWay(way_);
    if (isDesktopLevel(level_) && gtk_widget_get_visible(widget()) && !retypeFallback_) withdrawAndShowAgain();
}

void X11DesktopWindow::onRealized(GtkWidget* widget, gpointer self) {
    auto* window = static_cast<X11DesktopWindow*>(self);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    keepComposited(window->display_->xDisplay(), window->display_->atoms(), GDK_WINDOW_XID(gdkWindow));
    // Every function but maximising: mutter maximises a window as large as the screen when it maps it,
    // and keeps a maximised window out of the layer above others, so a raised wallpaper would stay
    // beneath a fullscreen window.
    gdk_window_set_functions(gdkWindow, GdkWMFunction(GDK_FUNC_ALL | GDK_FUNC_MAXIMIZE));
    window->applyHints();
}

gboolean X11DesktopWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
    // Window managers may reset the input shape when they (re)manage a window.
    auto* window = static_cast<X11DesktopWindow*>(self);
    window->applyInputShape(window->ignoresMouseEvents_);
    return FALSE;
}

} // namespace velmo::gtk
