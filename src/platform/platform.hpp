#pragma once

#include "platform/alert.hpp"
#include "platform/application.hpp"
#include "platform/bundle.hpp"
#include "platform/clock.hpp"
#include "platform/login_items.hpp"
#include "platform/menu.hpp"
#include "platform/notifications.hpp"
#include "platform/power_sources.hpp"
#include "platform/process_info.hpp"
#include "platform/run_loop.hpp"
#include "platform/running_applications.hpp"
#include "platform/status_bar.hpp"
#include "platform/system_events.hpp"
#include "platform/updater.hpp"
#include "platform/user_defaults.hpp"
#include "platform/user_folders.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace velmo::platform {

// Every service of the platform the product uses. A backend owns them; the product only borrows.
// Every callback a backend makes (delegates, menu actions, timers, events) reaches the product on the
// main thread; only the power and thermal events may come from another (see system_events.hpp).
struct Platform {
    Application& application;
    RunLoop& runLoop;
    WindowServer& windowServer;
    WebViewFactory& webViews;
    StatusBar& statusBar;
    AlertPresenter& alerts;
    UserDefaults& userDefaults;
    Bundle& bundle;
    ProcessInfo& processInfo;
    PowerSources& powerSources;
    SystemEvents& systemEvents;
    DistributedNotificationCenter& distributedNotifications;
    RunningApplications& runningApplications;
    LoginItemService& loginItems;
    UpdaterFactory* updaters; // none in a build without the updater
    Clock& clock;
    UserFolders& folders;
};

// The process's platform, for the few free functions that, like the log, have no owner to ask.
// Installed once by the entry point (or a test) before any product code runs.
void installPlatform(Platform* platform);
Platform* installedPlatform();

} // namespace velmo::platform
