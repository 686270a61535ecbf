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

// The dialog's own label for the informative text, beside the message in its message area.
GtkWidget* informativeLabel(GtkMessageDialog* dialog, const std::string& text) {
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(dialog)));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        if (GTK_IS_LABEL(child->data) && text == gtk_label_get_text(GTK_LABEL(child->data)))
            found = GTK_WIDGET(child->data);
    }
    return found;
}

// A word longer than a line cannot stay whole. Pango's word-then-character wrapping takes seconds
// on one of thousands of characters, so text holding such a word breaks at any character.
PangoWrapMode wrapModeFor(std::string_view text) {
    constexpr std::size_t longestWord = 60;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == ' ' || c == '\n' || c == '\t' ? 0 : run + 1;
        if (run > longestWord) return PANGO_WRAP_CHAR;
    }
    return PANGO_WRAP_WORD_CHAR;
}

// The height left to windows on the first screen, where alerts are centred.
int workAreaHeight() {
    GdkRectangle area{0, 0, 0, 480};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    return area.height;
}

// Text of any length keeps the dialog on the screen: it wraps inside words too (release notes may
// hold one long word), and long text scrolls past half the screen's height, so the buttons stay in
// reach. Short text stays as it is: a scroller is never shorter than its scroll bar, which would
// open a gap under a line or two.
void letTheTextWrapAndScroll(GtkMessageDialog* dialog, const std::string& text) {
    constexpr std::size_t scrollsFrom = 600;
    GtkWidget* label = informativeLabel(dialog, text);
    if (label == nullptr) return;
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), wrapModeFor(text));
    if (text.size() < scrollsFrom) return;

    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller), workAreaHeight() / 2);
    // Tab keeps going from button to check box, as in every other alert.
    gtk_widget_set_can_focus(scroller, FALSE);

    GtkWidget* messageArea = gtk_message_dialog_get_message_area(dialog);
    // Held while it moves: the message area lets go of it first.
    [[maybe_unused]] g_autoptr(GtkWidget) held = GTK_WIDGET(g_object_ref(label));
    gtk_container_remove(GTK_CONTAINER(messageArea), label);
    gtk_container_add(GTK_CONTAINER(scroller), label);
    gtk_box_pack_start(GTK_BOX(messageArea), scroller, TRUE, TRUE, 0);
    gtk_widget_show(scroller);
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
    if (!alert.informativeText.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", alert.informativeText.c_str());
        letTheTextWrapAndScroll(GTK_MESSAGE_DIALOG(dialog), alert.informativeText);
    }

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

    ++showing_;
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    --showing_;
    platform::AlertOutcome outcome;
    if (response >= 0) outcome.response = platform::alertFirstButtonReturn + response;
    outcome.suppressionChecked = suppression && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(suppression));
    gtk_widget_destroy(dialog);
    return outcome;
}

} // namespace velmo::gtk
