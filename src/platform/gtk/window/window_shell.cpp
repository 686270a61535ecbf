/*
 * Builds the GTK toplevel behind a desktop window and passes news of it to a delegate, if one is
 * set. Construction leaves the window hidden; showSoon queues a one-shot idle callback that shows
 * it, and the id in pendingShow_ lets the destructor cancel that callback. The input shape needs a
 * realized GdkWindow, so applyInputShape does nothing before then and has to be called again once
 * there is one.
 */
#include "platform/gtk/window/window_shell.hpp"

#include "platform/gtk/window/widget_view.hpp"
#include "platform/web_view.hpp"

namespace velmo::gtk {

WindowShell::WindowShell(platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role)
    : frame_(contentRect), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), background_(gtk_css_provider_new()) {
    // GTK keeps its own reference to a toplevel; this one keeps the pointer valid through
    // gtk_widget_destroy until the destructor's unref.
    g_object_ref_sink(window_);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_decorated(window, styleMask != platform::window_style::borderless);
    gtk_window_set_accept_focus(window, role.canBecomeKey());
    gtk_window_set_focus_on_map(window, role.canBecomeKey());
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(background_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
}

WindowShell::~WindowShell() {
    // The idle source and the delete-event handler both carry a raw this, so they go before the
    // widget is destroyed.
    if (pendingShow_) g_source_remove(pendingShow_);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
    g_object_unref(background_);
}

void WindowShell::setTitle(const std::string& title) { gtk_window_set_title(GTK_WINDOW(window_), title.c_str()); }

void WindowShell::setBackgroundColor(platform::Color color) {
    const GdkRGBA rgba{color.red, color.green, color.blue, color.alpha};
    gchar* css = gdk_rgba_to_string(&rgba);
    gchar* rule = g_strdup_printf("window { background-color: %s; }", css);
    gtk_css_provider_load_from_data(background_, rule, -1, nullptr);
    g_free(rule);
    g_free(css);
}

void WindowShell::setContentView(platform::WebView& view) {
    GtkWidget* child = dynamic_cast<WidgetView&>(view).widget();
    // A GtkBin holds a single child, so the previous one has to leave before the new one is added.
    if (GtkWidget* previous = gtk_bin_get_child(GTK_BIN(window_)))
        gtk_container_remove(GTK_CONTAINER(window_), previous);
    gtk_container_add(GTK_CONTAINER(window_), child);
    gtk_widget_show(child);
}

void WindowShell::tellOcclusionChanged() const {
    if (delegate_) delegate_->windowDidChangeOcclusionState();
}

void WindowShell::tellHiddenByDesktopProgram(const std::string& program) const {
    if (delegate_) delegate_->windowIsHiddenByDesktopProgram(program);
}

void WindowShell::showSoon() {
    // Repeated calls before the idle callback runs share one source.
    if (!pendingShow_) pendingShow_ = g_idle_add(showWhenIdle, this);
}

gboolean WindowShell::showWhenIdle(gpointer self) {
    auto* shell = static_cast<WindowShell*>(self);
    // The source ends with this call; a stale id would block later showSoon calls and be removed a
    // second time in the destructor.
    shell->pendingShow_ = 0;
    gtk_widget_show(shell->window_);
    return G_SOURCE_REMOVE;
}

void WindowShell::applyInputShape(bool ignoresMouseEvents) const {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow) return;
    if (!ignoresMouseEvents) {
        gdk_window_input_shape_combine_region(gdkWindow, nullptr, 0, 0);
        return;
    }
    cairo_region_t* nothing = cairo_region_create();
    gdk_window_input_shape_combine_region(gdkWindow, nothing, 0, 0);
    cairo_region_destroy(nothing);
}

gboolean WindowShell::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // A window that is not released when closed outlives a close request of the window manager.
    return !static_cast<WindowShell*>(self)->releasedWhenClosed_;
}

} // namespace velmo::gtk
