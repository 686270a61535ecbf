#pragma once

#include <memory>
#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/runtime/glib_owner.hpp"
#include "platform/menu.hpp"

namespace velmo::gtk {

// A GtkMenu that mirrors a menu model, item for item and in order, and stays in step with it:
// titles, enabled state and check marks follow every change the model reports. An item whose state
// the model has set is a switch and shows as a check item, marked while on and empty while off, so
// that hosts present it as a toggle either way; commands, which never get a state, carry no check
// box; a radio item shows as a radio choice, and an item with a submenu opens a TrayMenu of its own. Key equivalents
// are not shown: a tray menu lives in the host's process, where no key reaches this one, so an accelerator would
// promise a shortcut that never fires.
//
// Choosing an item performs its action. The model's delegate is asked to bring the items up to
// date (Menu::willOpen) whenever the menu is about to be shown: refresh() is called for menus that
// a tray host shows, and the GtkMenu's own "show" covers a menu popped up in this process (and the
// show that dbusmenu-gtk makes while exporting it, so that hosts read current states from the
// start). The delegate is asked once more after every action, since a command may change what the
// items show.
class TrayMenu {
public:
    // The model must hold all its items already; items added later are not shown.
    explicit TrayMenu(std::shared_ptr<platform::Menu> model);
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    GtkMenu* widget() const { return GTK_MENU(menu_.get()); }
    void refresh();

private:
    struct Entry {
        TrayMenu* owner;
        std::shared_ptr<platform::MenuItem> item;
        GtkWidget* widget = nullptr;
        gulong activateHandler = 0;
        std::unique_ptr<TrayMenu> submenu;
    };

    static void activated(GtkMenuItem* widget, gpointer entry);
    static void shown(GtkWidget* menu, gpointer self);

    void render(Entry& entry);
    void replaceWidget(Entry& entry, GtkWidget* widget);
    void showMark(Entry& entry);
    void perform(Entry& entry);
    int positionOf(const Entry& entry) const;

    std::shared_ptr<platform::Menu> model_;
    ObjectRef<GtkWidget> menu_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace velmo::gtk
