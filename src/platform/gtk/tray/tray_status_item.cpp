#include "platform/gtk/tray/tray_status_item.hpp"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

namespace velmo::gtk {
namespace {

constexpr const char* itemKey = "velmo-tray-status-item";

// With no StatusNotifierWatcher on the bus, libayatana-appindicator falls back to a GtkStatusIcon,
// an X11 tray icon; on Wayland that icon has no widget, and every icon change then makes GTK log a
// critical (gtk_widget_get_scale_factor). The library has no switch for it, so an indicator of this
// subclass makes no fallback icon: it says so once and waits for a host. No upstream report asks for
// the switch that we know of, so nothing gates this to versions; seen on libayatana-appindicator3
// 0.5.92 (Debian 12).
GtkStatusIcon* waitForAHost(AppIndicator* indicator) {
    auto* item = static_cast<TrayStatusItem*>(g_object_get_data(G_OBJECT(indicator), itemKey));
    if (item) item->sayThereIsNoHost();
    return nullptr; // no icon: the library then has none to take back (unfallback is never called)
}

GType indicatorWithoutFallbackType() {
    static const GType type = g_type_register_static_simple(
        APP_INDICATOR_TYPE, "VelmoIndicatorWithoutFallback", sizeof(AppIndicatorClass),
        [](gpointer type, gpointer) {
            auto* indicatorClass = static_cast<AppIndicatorClass*>(type);
            indicatorClass->fallback = waitForAHost;
            indicatorClass->unfallback = nullptr;
        },
        sizeof(AppIndicator), nullptr, GTypeFlags(0));
    return type;
}

// Made from its properties, as app_indicator_new() makes one: libayatana-appindicator 0.5.94 deprecates that
// call and names no other.
AppIndicator* makeIndicator(const std::string& id, bool x11Fallback) {
    const GType type = x11Fallback ? APP_INDICATOR_TYPE : indicatorWithoutFallbackType();
    return APP_INDICATOR(
        g_object_new(type, "id", id.c_str(), "category", "ApplicationStatus", "icon-name", "", nullptr));
}

} // namespace

// The application's symbolic icon where it lies beside the image, which hosts then recolour and also
// find in the icon theme of an installed copy; the image itself otherwise.
std::string TrayStatusItem::iconNameFor(const std::filesystem::path& image) const {
    const std::string symbolic = indicatorId_ + "-symbolic";
    std::error_code error;
    if (std::filesystem::is_regular_file(image.parent_path() / (symbolic + ".svg"), error)) return symbolic;
    return image.stem().string();
}

TrayStatusItem::TrayStatusItem(const std::string& indicatorId, bool x11Fallback, BackendLog log)
    : indicatorId_(indicatorId), log_(std::move(log)), indicator_(makeIndicator(indicatorId, x11Fallback)) {
    g_object_set_data(G_OBJECT(indicator_.get()), itemKey, this);
}

void TrayStatusItem::sayThereIsNoHost() {
    if (toldOfNoHost_ || !log_) return;
    toldOfNoHost_ = true;
    log_("no tray host on the session bus (no StatusNotifierWatcher): the tray menu waits for one; the launcher "
         "entry's actions work meanwhile");
}

TrayStatusItem::~TrayStatusItem() {
    if (root_) g_signal_handlers_disconnect_by_data(root_.get(), this);
    g_object_set_data(G_OBJECT(indicator_.get()), itemKey, nullptr);
}

void TrayStatusItem::setMenu(std::shared_ptr<platform::Menu> menu) {
    menu_ = std::make_unique<TrayMenu>(std::move(menu));
    app_indicator_set_menu(indicator_.get(), menu_->widget());
    watchMenuOpening();
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
}

// Hosts ask the exported menu's root item before they show the menu ("AboutToShow" on item 0);
// the GtkMenu itself is never shown in this process then.
void TrayStatusItem::watchMenuOpening() {
    if (root_) g_signal_handlers_disconnect_by_data(root_.get(), this);
    root_.reset();
    DbusmenuServer* exported = nullptr;
    g_object_get(indicator_.get(), "dbus-menu-server", &exported, nullptr);
    const ObjectRef<DbusmenuServer> server(exported);
    if (!server) return;
    events_ = std::make_unique<MenuEventCheck>(server.get(), log_);
    DbusmenuMenuitem* root = nullptr;
    g_object_get(server.get(), DBUSMENU_SERVER_PROP_ROOT_NODE, &root, nullptr);
    if (!root) return;
    root_.reset(G_OBJECT(root));
    g_signal_connect(root_.get(), DBUSMENU_MENUITEM_SIGNAL_ABOUT_TO_SHOW, G_CALLBACK(&TrayStatusItem::aboutToShow),
                     this);
}

void TrayStatusItem::aboutToShow(GObject*, gpointer self) { static_cast<TrayStatusItem*>(self)->menu_->refresh(); }

void TrayStatusItem::setImage(const platform::Image& image) {
    iconName_ = iconNameFor(image.file);
    app_indicator_set_icon_theme_path(indicator_.get(), image.file.parent_path().c_str());
    app_indicator_set_icon_full(indicator_.get(), iconName_.c_str(), name_.c_str());
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
}

void TrayStatusItem::setTitle(const std::string& title) {
    app_indicator_set_label(indicator_.get(), title.c_str(), title.c_str());
}

void TrayStatusItem::setToolTip(const std::string& toolTip) {
    name_ = toolTip;
    app_indicator_set_title(indicator_.get(), name_.c_str());
    if (!iconName_.empty()) app_indicator_set_icon_full(indicator_.get(), iconName_.c_str(), name_.c_str());
}

} // namespace velmo::gtk
