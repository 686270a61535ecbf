#include "platform/gtk/runtime/desktop_application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

namespace velmo::gtk {
namespace {

gboolean quitOnSignal(gpointer data) {
    static_cast<DesktopApplication*>(data)->terminate();
    return G_SOURCE_CONTINUE;
}

bool isModalDialog(gpointer window) { return GTK_IS_DIALOG(window) && gtk_window_get_modal(GTK_WINDOW(window)); }

// A modal dialog runs a loop of its own inside the main one: the main loop cannot end before it.
// Dismissed without a button, as if its window had been closed.
void dismissModalDialogs() {
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry; entry = entry->next)
        if (isModalDialog(entry->data)) gtk_dialog_response(GTK_DIALOG(entry->data), GTK_RESPONSE_NONE);
}

} // namespace

void DesktopApplication::run() {
    // SIGTERM and SIGINT end the loop through the ordinary path, so the process exits 0.
    g_unix_signal_add(SIGTERM, quitOnSignal, this);
    g_unix_signal_add(SIGINT, quitOnSignal, this);

    launching_ = true;
    if (delegate_) delegate_->applicationWillFinishLaunching();
    if (delegate_) delegate_->applicationDidFinishLaunching();
    launching_ = false;
    if (terminated_) return;
    running_ = true;
    gtk_main();
    running_ = false;
}

void DesktopApplication::terminate() {
    terminated_ = true;
    if (!running_) return;
    gtk_main_quit();
    dismissModalDialogs();
}

void DesktopApplication::activateIgnoringOtherApps(bool) {
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry; entry = entry->next) {
        GtkWindow* window = GTK_WINDOW(entry->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
            gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG)
            gtk_window_present(window);
    }
}

void DesktopApplication::reopen() {
    if (!running_ || !delegate_) return;
    delegate_->applicationShouldHandleReopen(true);
}

bool DesktopApplication::performAction(std::string_view action, const std::optional<std::string>& parameter) {
    if (!running_ || !delegate_) return false;
    return parameter ? delegate_->applicationPerformAction(action, *parameter)
                     : delegate_->applicationPerformAction(action);
}

} // namespace velmo::gtk
