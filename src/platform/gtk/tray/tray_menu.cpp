/*
 * Builds a GtkMenu from a menu model and redraws single entries as their items change. The
 * constructor gives each item an Entry, renders it and installs an observer that renders it again;
 * render() makes or swaps the widget and then copies the item's state into it. A click runs from
 * activated() to perform(), which runs the action and then has the model brought up to date.
 */
#include "platform/gtk/tray/tray_menu.hpp"

namespace velmo::gtk {
namespace {

bool wantsCheckItem(const platform::MenuItem& item) { return item.hasState(); }

bool isCheckItem(GtkWidget* widget) { return widget && GTK_IS_CHECK_MENU_ITEM(widget); }

} // namespace

TrayMenu::TrayMenu(std::shared_ptr<platform::Menu> model)
    : model_(std::move(model)), menu_(GTK_WIDGET(g_object_ref_sink(gtk_menu_new()))) {
    g_signal_connect(menu_.get(), "show", G_CALLBACK(&TrayMenu::shown), this);
    for (const auto& item : model_->items()) {
        // Each Entry has its own allocation because its address is held by the GTK handler and the
        // observer, and must not move when the vector grows.
        auto& entry = *entries_.emplace_back(std::make_unique<Entry>(Entry{this, item, nullptr, 0, nullptr}));
        render(entry);
        item->setChangeObserver([this, &entry] { render(entry); });
    }
}

TrayMenu::~TrayMenu() {
    // The items are shared and can outlive this menu, so the observers, which capture this object
    // and its entries, are removed first.
    for (const auto& entry : entries_) entry->item->setChangeObserver(nullptr);
    g_signal_handlers_disconnect_by_data(menu_.get(), this);
    gtk_widget_destroy(menu_.get());
}

void TrayMenu::refresh() { model_->willOpen(); }

void TrayMenu::render(Entry& entry) {
    const auto& item = *entry.item;
    if (item.isSeparator()) {
        // A separator shows nothing that can change, so once its widget exists later renders leave
        // it alone.
        if (!entry.widget) replaceWidget(entry, gtk_separator_menu_item_new());
        return;
    }
    // A plain menu item cannot become a check item in place. When an item first gets a state,
    // isCheckItem is false but wantsCheckItem true, so a new widget is made and its handler
    // connected anew.
    if (!entry.widget || isCheckItem(entry.widget) != wantsCheckItem(item)) {
        GtkWidget* widget = wantsCheckItem(item) ? gtk_check_menu_item_new() : gtk_menu_item_new();
        replaceWidget(entry, widget);
        entry.activateHandler = g_signal_connect(widget, "activate", G_CALLBACK(&TrayMenu::activated), &entry);
        if (item.submenu()) {
            entry.submenu = std::make_unique<TrayMenu>(item.submenu());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), GTK_WIDGET(entry.submenu->widget()));
        }
    }
    if (isCheckItem(entry.widget))
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(entry.widget), item.isRadio());
    showMark(entry);
    gtk_menu_item_set_label(GTK_MENU_ITEM(entry.widget), item.title().c_str());
    gtk_widget_set_sensitive(entry.widget, item.isEnabled());
}

// Setting a check item's mark activates it, which must not run its command.
void TrayMenu::showMark(Entry& entry) {
    if (!isCheckItem(entry.widget)) return;
    // The handler id is valid only for the widget it was connected to; render() renews both before
    // it calls here.
    g_signal_handler_block(entry.widget, entry.activateHandler);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry.widget),
                                   entry.item->state() == platform::ControlState::on);
    g_signal_handler_unblock(entry.widget, entry.activateHandler);
}

void TrayMenu::replaceWidget(Entry& entry, GtkWidget* widget) {
    const int position = positionOf(entry);
    if (entry.widget) gtk_widget_destroy(entry.widget);
    entry.widget = widget;
    gtk_menu_shell_insert(GTK_MENU_SHELL(menu_.get()), widget, position);
    gtk_widget_show(widget);
}

// Counts the earlier entries that have a widget, since the others take up no place in the GtkMenu.
// The third entry, after two rendered ones, gets position 2, so a replacement lands where the old
// widget was.
int TrayMenu::positionOf(const Entry& entry) const {
    int position = 0;
    for (const auto& other : entries_) {
        if (other.get() == &entry) break;
        if (other->widget) ++position;
    }
    return position;
}

void TrayMenu::activated(GtkMenuItem*, gpointer data) {
    static_cast<Entry*>(data)->owner->perform(*static_cast<Entry*>(data));
}

void TrayMenu::perform(Entry& entry) {
    // GTK has already flipped a check item; the mark stays what the model says.
    showMark(entry);
    // This copy of the shared pointer keeps the item alive until its action returns, whatever else
    // lets go of it.
    const auto item = entry.item;
    item->performAction();
    refresh();
}

void TrayMenu::shown(GtkWidget*, gpointer self) { static_cast<TrayMenu*>(self)->refresh(); }

} // namespace velmo::gtk
