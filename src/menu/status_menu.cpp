/*
 * Builds the status item's menu once from items bound to member functions, then brings it up to
 * date each time it opens. Pause, login and automatic-update items are members, and the screen
 * choices are kept in screensItems_, because menuWillOpen has to reach them after the build.
 * Titles and check marks that depend on state are set there, not when the state changes.
 */
#include "app/wallpaper_app.hpp"
#include "menu/update_switch.hpp"

namespace velmo {
namespace {

constexpr platform::Size statusImageSize{17, 17};
constexpr const char* controllerTarget = "WallpaperApp";
constexpr const char* updaterTarget = "updater";

platform::ControlState checkMark(bool on) { return on ? platform::ControlState::on : platform::ControlState::off; }

} // namespace

void WallpaperApp::buildStatusMenu() {
    statusItem_ = platform_.statusBar.statusItemWithLength(platform::variableStatusItemLength);
    auto* button = statusItem_->button();
    if (auto image = platform_.bundle.imageNamed("LeafMark")) {
        image->size = statusImageSize;
        if (button) button->setImage(*image);
    } else if (button) {
        // Without the image the name stands in, so the button is not left blank.
        button->setTitle(name_);
    }
    if (button) button->setToolTip(name_);

    auto menu = std::make_shared<platform::Menu>();
    menu->setDelegate(this);
    // Items keep the enabled state given here, which the disabled version line below relies on.
    menu->setAutoenablesItems(false);

    menu->addItemWithTitle(name_ + " " + version(), "")->setEnabled(false);
    menu->addItem(platform::MenuItem::separator());

    struct Command {
        std::shared_ptr<platform::MenuItem> item;
        const char* title;
        const char* selector;
        void (WallpaperApp::*operation)();
    };
    const Command commands[] = {
        {std::make_shared<platform::MenuItem>(), "Show Wallpaper", "peek", &WallpaperApp::peek},
        {pauseItem_, "Pause Wallpaper", "togglePause", &WallpaperApp::togglePause},
        {std::make_shared<platform::MenuItem>(), "Reload Wallpaper", "reload", &WallpaperApp::reload},
        {loginItem_, "Open at Login", "toggleLogin", &WallpaperApp::toggleLogin},
    };
    for (const auto& command : commands) {
        command.item->setTitle(command.title);
        command.item->setTarget(controllerTarget);
        // The member pointer is copied into the handler, as the commands array is gone once this
        // function returns.
        command.item->setAction(command.selector, [this, operation = command.operation] { (this->*operation)(); });
        menu->addItem(command.item);
        // The Screens submenu is placed by this comparison, right after Reload; moving Reload in
        // the array moves the submenu with it.
        if (command.operation == &WallpaperApp::reload) buildScreensMenu(*menu);
    }

    // Without an updater neither item is added, and menuWillOpen leaves autoItem_ alone on the
    // same condition.
    if (updater_) {
        auto check = menu->addItemWithTitle("Check for Updates…", "");
        check->setAction("checkForUpdates", [this] { updater_->checkForUpdates(); });
        check->setTarget(updaterTarget);

        autoItem_->setTitle("Automatic Updates");
        autoItem_->setAction("toggleUpdates", [this] { toggleUpdates(); });
        autoItem_->setTarget(controllerTarget);
        menu->addItem(autoItem_);
    }

    menu->addItem(platform::MenuItem::separator());

    auto quitItem = menu->addItemWithTitle("Quit " + name_, "q");
    quitItem->setAction("quit", [this] { quit(); });
    quitItem->setTarget(controllerTarget);

    statusItem_->setMenu(std::move(menu));
}

void WallpaperApp::buildScreensMenu(platform::Menu& menu) {
    struct Choice {
        ScreensMode mode;
        const char* title;
    };
    static constexpr Choice choices[] = {
        {ScreensMode::first, "First Screen"},
        {ScreensMode::each, "Every Screen"},
        {ScreensMode::span, "One Scene Across Screens"},
    };
    auto submenu = std::make_shared<platform::Menu>();
    // The submenu has the same delegate, and menuWillOpen ignores which menu opens, so either one
    // refreshes every mark.
    submenu->setDelegate(this);
    submenu->setAutoenablesItems(false);
    for (const auto& choice : choices) {
        auto item = submenu->addItemWithTitle(choice.title, "");
        item->setRadio(true);
        item->setTarget(controllerTarget);
        item->setAction("chooseScreens", [this, mode = choice.mode] { chooseScreens(mode); });
        // Appended, not replaced: each entry pairs a mode with its item so that menuWillOpen can
        // mark the one equal to screensMode_.
        screensItems_.emplace_back(choice.mode, std::move(item));
    }
    auto screens = menu.addItemWithTitle("Screens", "");
    screens->setSubmenu(std::move(submenu));
}

void WallpaperApp::menuWillOpen(platform::Menu&) {
    for (const auto& [mode, item] : screensItems_) item->setState(checkMark(mode == screensMode_));
    // The title names what a click will do, not the present state: while paused it reads "Resume
    // Wallpaper".
    pauseItem_->setTitle(userPaused_ ? "Resume Wallpaper" : "Pause Wallpaper");
    if (updater_) autoItem_->setState(checkMark(bothUpdateSettingsOn(updater_->updater())));
    // Asked anew at each opening, so a login item changed elsewhere shows correctly. Any status
    // other than enabled shows no mark.
    loginItem_->setState(checkMark(platform_.loginItems.status() == platform::LoginItemStatus::enabled));
}

} // namespace velmo
