#pragma once

#include "platform/gtk/app_bundle.hpp"
#include "platform/gtk/gdk_window_server.hpp"
#include "platform/gtk/glib_run_loop.hpp"
#include "platform/gtk/gtk_application.hpp"
#include "platform/gtk/interim_services.hpp"
#include "platform/gtk/key_file_defaults.hpp"
#include "platform/gtk/notification_center.hpp"
#include "platform/gtk/process_info.hpp"
#include "platform/gtk/system_clock.hpp"
#include "platform/gtk/user_folders.hpp"
#include "platform/gtk/webkit_web_view.hpp"
#include "platform/platform.hpp"

namespace velmo::gtk {

// Every service of the desktop backend, made once on the main thread after GTK is initialised,
// and the port table that lends them to the product.
class GtkPlatform {
public:
    GtkPlatform();
    GtkPlatform(const GtkPlatform&) = delete;
    GtkPlatform& operator=(const GtkPlatform&) = delete;

    platform::Platform& ports() { return ports_; }

private:
    GtkApplication application_;
    GlibRunLoop runLoop_;
    LocalNotificationCenter workspaceCenter_{runLoop_};
    LocalNotificationCenter defaultCenter_{runLoop_};
    GdkWindowServer windowServer_{defaultCenter_};
    WebKitViewFactory webViews_;
    AppBundle bundle_{runningBundlePath()};
    KeyFileDefaults userDefaults_{defaultsFile()};
    NominalPowerConditions powerConditions_;
    LinuxProcessInfo processInfo_{powerConditions_};
    SystemClock clock_;
    XdgUserFolders folders_;

    InvisibleStatusBar statusBar_;
    ConsoleAlerts alerts_;
    MainsPowerOnly powerSources_;
    SilentDistributedCenter distributedCenter_;
    OwnProcessOnly runningApplications_{bundle_.bundleIdentifier(), bundle_.bundlePath()};
    UnavailableLoginItems loginItems_;
    InMemoryUpdaters updaters_;

    platform::Platform ports_;
};

} // namespace velmo::gtk
