#include "platform/gtk/wayland/layer_shell_window.hpp"

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>

#include <array>

namespace velmo::gtk {
namespace {

bool isRaisedLevel(platform::WindowLevel level) { return level >= platform::floatingWindowLevel; }

// The monitor whose area starts where the frame does: the first screen the product placed itself on.
GdkMonitor* monitorAt(platform::Rect frame) {
    GdkDisplay* display = gdk_display_get_default();
    const int count = gdk_display_get_n_monitors(display);
    for (int index = 0; index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        if (area.x == int(frame.origin.x) && area.y == int(frame.origin.y)) return monitor;
    }
    return count > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

} // namespace

LayerShellWindow::LayerShellWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                   const platform::WindowRole& role, const std::string& layerNamespace,
                                   Coverage* coverage, PlasmaDesktop* desktop)
    : WindowShell(contentRect, styleMask, role), coverage_(coverage), desktop_(desktop) {
    GtkWindow* window = gtkWindow();
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, layerNamespace.c_str());
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_BACKGROUND);
    for (const auto edge : std::array{GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT, GTK_LAYER_SHELL_EDGE_TOP,
                                      GTK_LAYER_SHELL_EDGE_BOTTOM})
        gtk_layer_set_anchor(window, edge, TRUE);
    gtk_layer_set_exclusive_zone(window, -1);
    gtk_layer_set_keyboard_mode(window, role.canBecomeKey() ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                                            : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
    placeOnOutput();

    g_signal_connect(widget(), "map", G_CALLBACK(onMapChange), this);
    g_signal_connect(widget(), "unmap", G_CALLBACK(onMapChange), this);
    if (coverage_) coverageObservation_ = coverage_->observe([this] { updateVisibility(); });
    if (desktop_) desktopObservation_ = desktop_->observe([this] { followDesktop(); });
}

LayerShellWindow::~LayerShellWindow() { g_signal_handlers_disconnect_by_data(widget(), this); }

void LayerShellWindow::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    applyInputShape(ignoresMouseEvents_);
}

void LayerShellWindow::setLevel(platform::WindowLevel level) {
    const bool relayer = isRaisedLevel(level) != isRaisedLevel(level_);
    level_ = level;
    if (!relayer) return;
    gtk_layer_set_layer(gtkWindow(),
                        isRaisedLevel(level_) ? GTK_LAYER_SHELL_LAYER_OVERLAY : GTK_LAYER_SHELL_LAYER_BACKGROUND);
    // Compositors differ in what they do with a new layer for a mapped surface: wlroots applies it at the
    // next commit (which a hidden surface, sent no frame callbacks, never makes), kwin keeps the surface
    // where it was stacked. A surface made anew on the new layer is placed right by all of them; the
    // moment in between is not a change of visibility.
    // Back on the background layer beneath Plasma's desktop, it is withdrawn again.
    if (gtk_widget_get_visible(widget())) {
        relayering_ = true;
        gtk_widget_hide(widget());
        if (belongsOnScreen()) gtk_widget_show(widget());
        relayering_ = false;
    } else if (belongsOnScreen()) {
        showSoon();
    }
    updateVisibility();
}

void LayerShellWindow::orderFrontRegardless() {
    // Within its layer the surface has nothing to be ordered against.
    shown_ = true;
    followDesktop();
}

bool LayerShellWindow::belongsOnScreen() const {
    if (!shown_) return false;
    if (!desktop_ || isRaisedLevel(level_)) return true;
    return desktop_->answered() && !desktop_->covers(place_);
}

void LayerShellWindow::followDesktop() {
    if (belongsOnScreen()) {
        if (!gtk_widget_get_visible(widget())) showSoon();
        return;
    }
    if (gtk_widget_get_visible(widget())) gtk_widget_hide(widget());
    if (shown_ && desktop_ && desktop_->covers(place_)) tellHiddenByDesktopProgram(PlasmaDesktop::program);
}

void LayerShellWindow::setFrame(platform::Rect frame, bool display) {
    frame_ = frame;
    placeOnOutput();
    // A compositor closes the surface of an output that went away; it comes back on the new first screen.
    if (belongsOnScreen() && !gtk_widget_get_visible(widget())) showSoon();
    if (display) gtk_widget_queue_draw(widget());
}

void LayerShellWindow::placeOnOutput() {
    GdkMonitor* monitor = monitorAt(frame_);
    gtk_layer_set_monitor(gtkWindow(), monitor);
    place_ = {};
    if (monitor) {
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        place_ = {gdk_wayland_monitor_get_wl_output(monitor),
                  {{double(area.x), double(area.y)}, {double(area.width), double(area.height)}}};
    }
    updateVisibility();
}

void LayerShellWindow::updateVisibility() {
    if (relayering_) return;
    const bool covered = coverage_ && !isRaisedLevel(level_) && coverage_->covers(place_);
    const bool visible = gtk_widget_get_mapped(widget()) && !covered;
    if (visible == visible_) return;
    visible_ = visible;
    tellOcclusionChanged();
}

void LayerShellWindow::onMapChange(GtkWidget* widget, gpointer self) {
    auto* window = static_cast<LayerShellWindow*>(self);
    // The input region belongs to the surface, and a surface made anew (on another layer or output)
    // starts with the full one.
    if (gtk_widget_get_mapped(widget)) window->applyInputShape(window->ignoresMouseEvents_);
    window->updateVisibility();
}

} // namespace velmo::gtk
