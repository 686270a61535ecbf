#include "platform/gtk/alerts/gtk_alert_presenter.hpp"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace velmo::gtk {
namespace {

// The time of the event that led here, or else the X server's current time: either lets the
// window manager give the dialog the focus even though another application has it.
guint32 presentationTime(GtkWidget* dialog) {
    const guint32 eventTime = gtk_get_current_event_time();
    if (eventTime != GDK_CURRENT_TIME) return eventTime;
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(dialog);
    if (window && GDK_IS_X11_WINDOW(window)) return gdk_x11_get_server_time(window);
#endif
    return GDK_CURRENT_TIME;
}

GtkWidget* addSuppressionButton(GtkMessageDialog* dialog, const std::string& title) {
    GtkWidget* check = gtk_check_button_new_with_label(title.c_str());
    gtk_widget_set_halign(check, GTK_ALIGN_START);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(dialog)), check, FALSE, FALSE, 0);
    gtk_widget_show(check);
    return check;
}

} // namespace

platform::AlertOutcome GtkAlertPresenter::runModal(const platform::Alert& alert) {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s",
                                               alert.messageText.c_str());
    if (!alert.informativeText.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", alert.informativeText.c_str());

    const std::vector<std::string> buttons = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    for (auto index = buttons.size(); index-- > 0;)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[index].c_str(), static_cast<gint>(index));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);

    GtkWidget* suppression = alert.showsSuppressionButton
                                 ? addSuppressionButton(GTK_MESSAGE_DIALOG(dialog), alert.suppressionButtonTitle)
                                 : nullptr;

    // The message doubles as the window's title, for window lists and for tools that find windows by name.
    gtk_window_set_title(GTK_WINDOW(dialog), alert.messageText.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_widget_realize(dialog);
    gtk_window_present_with_time(GTK_WINDOW(dialog), presentationTime(dialog));
    if (GtkWidget* defaultButton = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0))
        gtk_widget_grab_focus(defaultButton);

    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    platform::AlertOutcome outcome;
    if (response >= 0) outcome.response = platform::alertFirstButtonReturn + response;
    outcome.suppressionChecked = suppression && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(suppression));
    gtk_widget_destroy(dialog);
    return outcome;
}

} // namespace velmo::gtk
