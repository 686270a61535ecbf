#include "platform/gtk/runtime/desktop_application.hpp"

#include <gtk/gtk.h>

#include <string>
#include <utility>

namespace velmo::gtk {
namespace {

bool isModalDialog(gpointer window) { return GTK_IS_DIALOG(window) && gtk_window_get_modal(GTK_WINDOW(window)); }

// A modal dialog runs a loop of its own inside the main one: the main loop cannot end before it.
// Dismissed without a button, as if its window had been closed.
void dismissModalDialogs() {
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* entry = toplevels; entry; entry = entry->next)
        if (isModalDialog(entry->data)) gtk_dialog_response(GTK_DIALOG(entry->data), GTK_RESPONSE_NONE);
}

} // namespace

DesktopApplication::DesktopApplication(bool launchedAtLogin, BackendLog log)
    : launchedAtLogin_(launchedAtLogin), log_(std::move(log)) {}

void DesktopApplication::run() {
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

// The loop ends through the ordinary path, as Quit does: the views and their web processes end with the
// controller, and the process exits 0. A signal that comes again while it ends asks for nothing more.
void DesktopApplication::quitOnSignal(std::string_view name) {
    if (terminated_) return;
    log_("quit on " + std::string(name));
    terminate();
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
