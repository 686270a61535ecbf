#include <gtk/gtk.h>

#include "platform/gtk/tray/tray_host.hpp"
#include "platform/gtk/tray/tray_status_item.hpp"
#include "platform/menu.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {
namespace {

// A menu shaped like the application's: a disabled title, commands, one switch with a check mark
// and a quit entry with a key equivalent. Opening it brings the pause title and the switch's mark
// up to date, as the application's delegate does.
class ModelMenu final : public platform::MenuDelegate {
public:
    ModelMenu() : menu(std::make_shared<platform::Menu>()) {
        menu->setDelegate(this);
        menu->setAutoenablesItems(false);
        menu->addItemWithTitle("Velmo 1.0", "")->setEnabled(false);
        menu->addItem(platform::MenuItem::separator());
        pauseItem = command("Pause Wallpaper", "togglePause", [this] { paused = !paused; });
        loginItem = command("Open at Login", "toggleLogin", [this] { loginOn = !loginOn; });
        menu->addItem(platform::MenuItem::separator());
        command("Quit Velmo", "quit", [] {})->setKeyEquivalent("q");
    }

    void menuWillOpen(platform::Menu&) override {
        say("willOpen");
        pauseItem->setTitle(paused ? "Resume Wallpaper" : "Pause Wallpaper");
        loginItem->setState(loginOn ? platform::ControlState::on : platform::ControlState::off);
    }

    std::shared_ptr<platform::Menu> menu;
    std::shared_ptr<platform::MenuItem> pauseItem;
    std::shared_ptr<platform::MenuItem> loginItem;
    bool paused = false;
    bool loginOn = false;

private:
    std::shared_ptr<platform::MenuItem> command(const char* title, const char* selector, std::function<void()> effect) {
        auto item = menu->addItemWithTitle(title, "");
        item->setAction(selector, [selector, effect = std::move(effect)] {
            effect();
            say(std::string("performed ") + selector);
        });
        return item;
    }
};

} // namespace

int runTray(int argc, char** argv) {
    if (argc < 1 || !gtk_init_check(nullptr, nullptr)) return 2;
    // "wayland" as a second argument: no X11 tray icon fallback, as on Wayland.
    const bool x11Fallback = !(argc >= 2 && std::string_view(argv[1]) == "wayland");
    auto item = std::make_unique<gtk::TrayStatusItem>("app.velmo.wallpaper", x11Fallback,
                                                      [](std::string_view line) { say("log: " + std::string(line)); });
    const std::filesystem::path icon = argv[0];
    item->button()->setImage(platform::Image{"LeafMark", icon, {17, 17}});
    item->button()->setToolTip("Velmo");

    ModelMenu model;
    item->setMenu(model.menu);
    // Whether a tray shows the item, as the application's first-run note asks it.
    const gtk::TrayHostWatch host(x11Fallback ? gdk_display_get_default() : nullptr);
    serveCommands([&](const std::string& command) {
        // The state changes behind the menu's back, as the user's settings can.
        if (command == "pause") model.paused = true;
        else if (command == "login") model.loginOn = true;
        else if (command == "shown") return say(host.showsItem() ? "shown yes" : "shown no");
        else return say("unknown " + command);
        say("ok");
    });
    return 0;
}

} // namespace velmo::probe
