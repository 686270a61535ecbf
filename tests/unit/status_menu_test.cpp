/*
 * Launches the app against a fake platform and checks the status bar menu: its entries, the
 * commands they trigger and the marks they show. Entries are addressed by position, so adding or
 * moving one shifts the indices used throughout these tests. Calling open() on the status item
 * lets the app refresh titles and marks first, whereas reading the menu directly shows what the
 * last refresh left. The later tests call the app's toggles directly and look at the updater
 * settings and login item calls that result.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using platform::ControlState;
using platform::LoginItemStatus;
using testing::Lines;
using testing::RunningApp;

// A plain copy of what an item shows and triggers. The mark is left out, as it depends on changing
// state and has its own test.
struct Entry {
    std::string title;
    bool enabled;
    // Names the receiver of the action; empty for entries that trigger nothing themselves.
    std::string target;
    std::string action;
    std::string key;
    bool separator;
};

std::vector<Entry> entriesOf(const platform::Menu& menu) {
    std::vector<Entry> entries;
    for (const auto& item : menu.items())
        entries.push_back({item->title(), item->isEnabled(), item->target(), item->action(), item->keyEquivalent(),
                           item->isSeparator()});
    return entries;
}

// Returns void because ASSERT_EQ needs that. A failed size check leaves only this helper, before
// the loop could index past the shorter list, and the calling test goes on.
void expectEntries(const std::vector<Entry>& entries, const std::vector<Entry>& expected) {
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The streamed index tells which entry differs.
        EXPECT_EQ(entries[i].title, expected[i].title) << i;
        EXPECT_EQ(entries[i].enabled, expected[i].enabled) << i;
        EXPECT_EQ(entries[i].target, expected[i].target) << i;
        EXPECT_EQ(entries[i].action, expected[i].action) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].separator, expected[i].separator) << i;
    }
}

TEST(StatusMenu, TheEntriesInOrder) {
    RunningApp running(testing::quietLaunch);
    auto& item = *running.fake.statusBar.lastItem;
    EXPECT_EQ(item.length, platform::variableStatusItemLength);
    ASSERT_TRUE(item.menu);
    // The app itself is the menu's delegate, which is how it gets to refresh the entries when the
    // menu opens.
    EXPECT_EQ(item.menu->delegate(), running.app.get());
    // With automatic enabling, the menu would decide by itself which items are enabled and
    // override states set by the app, such as the disabled version line.
    EXPECT_FALSE(item.menu->autoenablesItems());

    const auto entries = entriesOf(item.open());
    // These positions are the indices used below: 3 pauses, 4 reloads, 6 is the login entry, 7
    // checks for updates, 8 is automatic updates and 10 quits. The separators at 1 and 9 count as
    // well.
    const std::vector<Entry> expected = {
        {"Velmo 0.1.0", false, "", "", "", false},
        {"", true, "", "", "", true},
        {"Show Wallpaper", true, "WallpaperApp", "peek", "", false},
        {"Pause Wallpaper", true, "WallpaperApp", "togglePause", "", false},
        {"Reload Wallpaper", true, "WallpaperApp", "reload", "", false},
        {"Screens", true, "", "", "", false},
        {"Open at Login", true, "WallpaperApp", "toggleLogin", "", false},
        {"Check for Updates…", true, "updater", "checkForUpdates", "", false},
        {"Automatic Updates", true, "WallpaperApp", "toggleUpdates", "", false},
        {"", true, "", "", "", true},
        {"Quit Velmo", true, "WallpaperApp", "quit", "q", false},
    };
    expectEntries(entries, expected);
}

// A build without the updater (distributions update through their package manager) offers no update
// framework: its two entries go, and every other entry keeps its place, action and key.
TEST(StatusMenu, WithoutAnUpdaterTheUpdateEntriesAreLeftOut) {
    RunningApp running([](fake::FakePlatform& f) {
        testing::quietLaunch(f);
        // Has to be cleared before launch, because that is when the updater would be made.
        f.platform().updaters = nullptr;
    });
    EXPECT_EQ(running.fake.journal.indexOf("updater.make"), -1);
    auto& item = *running.fake.statusBar.lastItem;
    const auto entries = entriesOf(item.open());
    const std::vector<Entry> expected = {
        {"Velmo 0.1.0", false, "", "", "", false},
        {"", true, "", "", "", true},
        {"Show Wallpaper", true, "WallpaperApp", "peek", "", false},
        {"Pause Wallpaper", true, "WallpaperApp", "togglePause", "", false},
        {"Reload Wallpaper", true, "WallpaperApp", "reload", "", false},
        {"Screens", true, "", "", "", false},
        {"Open at Login", true, "WallpaperApp", "toggleLogin", "", false},
        {"", true, "", "", "", true},
        {"Quit Velmo", true, "WallpaperApp", "quit", "q", false},
    };
    expectEntries(entries, expected);

    // Changed after launch, so the mark can only come from the refresh on opening. The login entry
    // is still at 6, since the missing entries came after it.
    running.fake.loginItems.currentStatus = LoginItemStatus::enabled;
    EXPECT_EQ(item.open().items()[6]->state(), ControlState::on) << "opening still marks the login entry";
    // Quit has moved from 10 to 8, because two entries before it are gone.
    item.menu->items()[8]->performAction();
    EXPECT_TRUE(running.fake.application.terminated);
}

// Performs the entries as a click would, to prove that each is wired to the right command. Quit
// comes last because it ends the app.
TEST(StatusMenu, EntriesReachTheirCommands) {
    RunningApp running(testing::quietLaunch);
    // Lets the launch's own load finish first, so that the reload below is a separate, second
    // load.
    running.finishLoadAndSettle();
    const auto& items = running.fake.statusBar.lastItem->menu->items();
    items[3]->performAction();
    EXPECT_TRUE(running.app->userPaused());
    items[7]->performAction();
    EXPECT_GE(running.fake.journal.indexOf("updater.checkForUpdates"), 0);
    items[4]->performAction();
    // One load from launch plus one from the entry. The wallpaper is still paused from the step
    // above, so pausing does not block a reload.
    EXPECT_EQ(running.loadCount(), 2u);
    items[10]->performAction();
    EXPECT_TRUE(running.fake.application.terminated);
}

// Covers three launches: with an image the button has no title, without one it falls back to the
// name, and with no button at all the menu must still be attached.
TEST(StatusMenu, ImageAtSeventeenPointsOrTheNameAsTitle) {
    RunningApp withImage([](auto& f) { f.bundle.images["LeafMark"] = "/opt/velmo/share/velmo/LeafMark.png"; });
    const auto& button = withImage.fake.statusBar.lastItem->shownButton();
    ASSERT_TRUE(button.image);
    EXPECT_EQ(button.image->size, (platform::Size{17, 17}));
    EXPECT_FALSE(button.title);
    EXPECT_EQ(button.toolTip, "Velmo");

    RunningApp withoutImage;
    EXPECT_EQ(withoutImage.fake.statusBar.lastItem->shownButton().title, "Velmo");

    RunningApp withoutButton([](auto& f) { f.statusBar.itemsHaveButtons = false; });
    EXPECT_TRUE(withoutButton.fake.statusBar.lastItem->menu) << "the menu is attached all the same";
}

TEST(StatusMenu, OpeningShowsTheRealStateEveryTime) {
    struct Case {
        bool checks;
        bool downloads;
        LoginItemStatus login;
        // On only when checks and downloads are both on; one of them alone shows as off.
        ControlState autoMark;
        // On only for enabled. A login item that still awaits approval shows as off.
        ControlState loginMark;
    };
    // Two by two by four values give 16 cases. They run one after another in the same app, so a
    // mark left over from the case before would be noticed.
    std::vector<Case> cases;
    for (const bool checks : {false, true})
        for (const bool downloads : {false, true})
            for (const auto login : {LoginItemStatus::notRegistered, LoginItemStatus::enabled,
                                     LoginItemStatus::requiresApproval, LoginItemStatus::notFound})
                cases.push_back({checks, downloads, login, checks && downloads ? ControlState::on : ControlState::off,
                                 login == LoginItemStatus::enabled ? ControlState::on : ControlState::off});

    RunningApp running(testing::quietLaunch);
    auto& statusItem = *running.fake.statusBar.lastItem;
    for (const auto& c : cases) {
        running.fake.updaters.settings.checks = c.checks;
        running.fake.updaters.settings.downloads = c.downloads;
        running.fake.loginItems.currentStatus = c.login;
        const auto& items = statusItem.open().items();
        EXPECT_EQ(items[8]->state(), c.autoMark) << c.checks << c.downloads << int(c.login);
        EXPECT_EQ(items[6]->state(), c.loginMark) << c.checks << c.downloads << int(c.login);
    }

    // The title names what a click will do next, so a paused wallpaper offers "Resume Wallpaper".
    running.app->togglePause();
    EXPECT_EQ(statusItem.open().items()[3]->title(), "Resume Wallpaper");
    running.app->togglePause();
    EXPECT_EQ(statusItem.open().items()[3]->title(), "Pause Wallpaper");
}

// The entry is a single switch over two settings. If both are on, both go off; any other mix, such
// as checks on and downloads off, turns both on. They can therefore not stay different after a
// toggle.
TEST(AutomaticUpdates, BothSettingsEndEqual) {
    struct Case {
        bool checks, downloads, expected;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        RunningApp running(testing::quietLaunch);
        auto& settings = running.fake.updaters.settings;
        settings.checks = c.checks;
        settings.downloads = c.downloads;
        // Read without opening the menu, as opening would refresh the mark and hide whether the
        // toggle changed it.
        const auto markBefore = running.fake.statusBar.lastItem->menu->items()[8]->state();
        running.app->toggleUpdates();
        EXPECT_EQ(settings.checks, c.expected);
        EXPECT_EQ(settings.downloads, c.expected);
        EXPECT_EQ(running.fake.statusBar.lastItem->menu->items()[8]->state(), markBefore) << "only opening updates it";
    }
}

TEST(OpenAtLogin, EachPath) {
    struct Case {
        const char* label;
        LoginItemStatus before;
        // What the fake reports once registering has been tried. The app has to look at the status
        // again afterwards, since registering can succeed and still leave the item waiting for
        // approval.
        LoginItemStatus afterRegistering;
        bool fails;
        // Compared in order: registering comes before the settings or an alert are opened.
        Lines calls;
    };
    // Only the enabled status leads to unregistering; the other three all register. Awaiting
    // approval therefore registers again and opens the system settings once more, rather than
    // cancelling the request.
    const Case cases[] = {
        {"enabled: unregisters", LoginItemStatus::enabled, LoginItemStatus::enabled, false, {"loginItems.unregister"}},
        {"not registered: registers",
         LoginItemStatus::notRegistered,
         LoginItemStatus::enabled,
         false,
         {"loginItems.register"}},
        {"needs approval afterwards",
         LoginItemStatus::notRegistered,
         LoginItemStatus::requiresApproval,
         false,
         {"loginItems.register", "loginItems.openSystemSettings"}},
        {"awaiting approval: registers again",
         LoginItemStatus::requiresApproval,
         LoginItemStatus::requiresApproval,
         false,
         {"loginItems.register", "loginItems.openSystemSettings"}},
        {"not found: registers", LoginItemStatus::notFound, LoginItemStatus::enabled, false, {"loginItems.register"}},
        {"registering fails",
         LoginItemStatus::notRegistered,
         LoginItemStatus::enabled,
         true,
         {"loginItems.register", "alert.runModal Open at Login"}},
    };
    for (const auto& c : cases) {
        RunningApp running(testing::quietLaunch);
        auto& service = running.fake.loginItems;
        service.currentStatus = c.before;
        service.statusAfterRegistering = c.afterRegistering;
        // Makes registering fail, which must lead to an alert carrying this message and not to the
        // system settings.
        if (c.fails) service.failure = platform::Error{std::nullopt, "Permission denied"};
        // Clears what launching recorded, so that the list below holds only calls made by the
        // toggle.
        running.fake.journal.clear();
        running.app->toggleLogin();

        Lines calls;
        // Keeps login item and alert entries only, so unrelated journal entries cannot upset the
        // comparison.
        for (const auto& entry : running.fake.journal.entries())
            if (entry.starts_with("loginItems.") || entry.starts_with("alert.")) calls.push_back(entry);
        EXPECT_EQ(calls, c.calls) << c.label;
        if (c.fails) {
            ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
            EXPECT_EQ(running.fake.alerts.shown[0].informativeText, "Permission denied");
            EXPECT_TRUE(running.fake.alerts.shown[0].buttons.empty()) << "the alert's own default button";
        }
        // This is the first read of the log, so it still includes the launch line. A failure is
        // shown to the user in the alert and adds nothing here.
        EXPECT_EQ(running.newLogLines().size(), 1u) << "only the launch line: " << c.label;
    }
}

} // namespace
} // namespace velmo
