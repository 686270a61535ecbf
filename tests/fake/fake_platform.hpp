#pragma once

#include <string>
#include <vector>

#include "fake/fake_interface.hpp"
#include "fake/fake_notifications.hpp"
#include "fake/fake_run_loop.hpp"
#include "fake/fake_services.hpp"
#include "fake/fake_system.hpp"
#include "fake/fake_system_events.hpp"
#include "fake/fake_windowing.hpp"
#include "platform/platform.hpp"

namespace velmo::fake {

// Every port in memory, on one virtual clock, recording what the product does. Installed as the
// process's platform for as long as it lives.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    platform::Platform& platform() { return platform_; }

    // The log file's lines, without their time stamps; empty when there is no file.
    std::vector<std::string> logMessages() const;
    std::filesystem::path logFile() const;

    Journal journal;
    FakeRunLoop runLoop{journal};
    FakeApplication application{journal};
    FakeWindowServer windowServer{journal};
    FakeWebViewFactory webViews{journal};
    FakeStatusBar statusBar{journal};
    FakeAlertPresenter alerts{journal};
    FakeUserDefaults userDefaults;
    FakeBundle bundle;
    FakeProcessInfo processInfo{runLoop};
    FakePowerSources powerSources;
    FakeSystemEvents systemEvents{journal};
    FakeDistributedNotificationCenter distributedNotifications{journal};
    FakeRunningApplications runningApplications;
    FakeLoginItemService loginItems{journal};
    FakeUpdaterFactory updaters{journal};
    FakeClock clock{runLoop};
    FakeUserFolders folders;

private:
    platform::Platform platform_;
};

} // namespace velmo::fake
