#pragma once

#include <memory>
#include <string>

#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"
#include "platform/gtk/tray/menu_event_check.hpp"
#include "platform/gtk/tray/tray_menu.hpp"
#include "platform/status_bar.hpp"

namespace velmo::gtk {

// The status item as an application indicator: hosts that implement StatusNotifierItem show its
// icon and read its menu over com.canonical.dbusmenu; elsewhere, when `x11Fallback` allows it,
// libayatana-appindicator falls back to an X11 tray icon that pops the GtkMenu up itself (on
// Wayland there is no such tray, so the item waits for a host instead). The image is the icon (its file's folder
// becomes the indicator's icon theme path), named "<indicatorId>-symbolic" where that SVG lies beside it,
// as the application's symbolic icon does in its bundle; the title is the label that hosts able to show text
// put beside or instead of the icon; the tooltip is the indicator's title, which hosts show as
// the item's name and which screen readers read as the icon's description. Only this user's
// processes may click the exported menu's entries (MenuEventCheck).
class TrayStatusItem final : public platform::StatusItem, private platform::StatusBarButton {
public:
    // `indicatorId` names the item for the host (the bundle identifier does well).
    TrayStatusItem(const std::string& indicatorId, bool x11Fallback, BackendLog log);
    ~TrayStatusItem() override;
    TrayStatusItem(const TrayStatusItem&) = delete;
    TrayStatusItem& operator=(const TrayStatusItem&) = delete;

    platform::StatusBarButton* button() override { return this; }
    void setMenu(std::shared_ptr<platform::Menu> menu) override;

    AppIndicator* indicator() const { return indicator_.get(); }

    // Without the X11 fallback, when no host is there: logs it, once.
    void sayThereIsNoHost();

private:
    void setImage(const platform::Image& image) override;
    void setTitle(const std::string& title) override;
    void setToolTip(const std::string& toolTip) override;

    std::string iconNameFor(const std::filesystem::path& image) const;
    static void aboutToShow(GObject* root, gpointer self);
    void watchMenuOpening();

    const std::string indicatorId_;
    BackendLog log_;
    bool toldOfNoHost_ = false;
    ObjectRef<AppIndicator> indicator_;
    std::unique_ptr<TrayMenu> menu_;
    std::string iconName_;
    std::string name_;        // the tooltip, which also describes the icon
    ObjectRef<GObject> root_; // the exported menu's root item, while watched
    std::unique_ptr<MenuEventCheck> events_;
};

} // namespace velmo::gtk
