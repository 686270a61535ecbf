#pragma once

#include <memory>

#include "platform/gtk/activation/application_service.hpp"
#include "platform/gtk/alerts/gtk_alert_presenter.hpp"
#include "platform/gtk/autostart/xdg_autostart_login_items.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/copies/session_bus_notifications.hpp"
#include "platform/gtk/copies/session_bus_presence.hpp"
#include "platform/gtk/copies/session_bus_running_applications.hpp"
#include "platform/gtk/gnome/mutter_power_save.hpp"
#include "platform/gtk/gnome/shell_extension_coverage.hpp"
#include "platform/gtk/power/power_conditions.hpp"
#include "platform/gtk/power/power_source_monitor.hpp"
#include "platform/gtk/power/sysfs_values.hpp"
#include "platform/gtk/runtime/app_bundle.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/desktop_application.hpp"
#include "platform/gtk/runtime/glib_run_loop.hpp"
#include "platform/gtk/runtime/key_file_defaults.hpp"
#include "platform/gtk/runtime/process_environment.hpp"
#include "platform/gtk/runtime/process_info.hpp"
#include "platform/gtk/runtime/system_clock.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"
#include "platform/gtk/runtime/user_folders.hpp"
#include "platform/gtk/session/session_choice.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/system_events/screen_saver_service.hpp"
#include "platform/gtk/system_events/session_monitor.hpp"
#include "platform/gtk/system_events/sleep_monitor.hpp"
#include "platform/gtk/tray/tray_host.hpp"
#include "platform/gtk/tray/tray_status_item.hpp"
#ifdef VELMO_WITH_UPDATES
#include "platform/gtk/updates/update_service.hpp"
#endif
#include "platform/gtk/wayland/wayland_desktop.hpp"
#include "platform/gtk/webview/software_rendering.hpp"
#include "platform/gtk/webview/webkit_web_view.hpp"
#include "platform/gtk/window/gdk_window_server.hpp"
#include "platform/gtk/x11/screen_saver_monitor.hpp"
#include "platform/platform.hpp"

namespace velmo::gtk {

// Every service of the desktop backend, made once on the main thread after GTK is initialised on the
// display of the chosen session, and the port table that lends them to the product. Only the chosen
// session's own parts are made: no X11 code runs on Wayland. The session bus is the one the start
// opened.
// What the start of the process found out before the platform is made.
struct StartValues {
    const ProcessEnvironment& environment;
    // The bus started this process to deliver an Activate (busActivationArgument).
    bool startedByBus = false;
    WebRendering webRendering;
};

class GtkPlatform final : private platform::StatusBar, private platform::WebViewFactory {
public:
    GtkPlatform(Session session, BackendLog log, const SessionBusConnection& sessionBus, StartValues start);
    GtkPlatform(const GtkPlatform&) = delete;
    GtkPlatform& operator=(const GtkPlatform&) = delete;

    platform::Platform& ports() { return ports_; }
    // What was wrong with the settings file at start, for the log; none when nothing was.
    const std::optional<std::string>& settingsProblem() const { return userDefaults_.loadProblem(); }

private:
    // Every monitor reports through the one centre the product subscribes to.
    SystemEventPoster poster() {
        return [this](platform::SystemEvent event) { systemEvents_.post(event); };
    }

    // Status items are application indicators, with the X11 tray icon fallback only where there is an
    // X11 tray; their width follows their content whatever length is asked for.
    std::unique_ptr<platform::StatusItem> statusItemWithLength(double length) override;
    bool hasHost() const override;

    // Each web view is a WebKitView with a web context of its own, rendering as the start decided.
    std::unique_ptr<platform::WebView> makeWebView(platform::Rect frame,
                                                   const platform::WebViewConfiguration& configuration) override;

    // Screens off on Wayland is asked about only while the answer can matter.
    void wallpaperPlayingChanged(bool playing) {
        if (wayland_) wayland_->setWallpaperPlaying(playing);
    }

    std::unique_ptr<platform::Window> makeDesktopWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                        const platform::WindowRole& role);

    const Session session_;
    BackendLog log_;
    const StartValues start_;
    DesktopApplication application_{start_.environment.launchedAtLogin, log_};
    GlibRunLoop runLoop_;
    SystemEventCenter systemEvents_{runLoop_};
    // Every source of screens off, locked or blanked makes one fact.
    DisplaysAsleep displaysAsleep_{poster(), log_};
    GdkWindowServer windowServer_{
        poster(), [this](platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role) {
            return makeDesktopWindow(contentRect, styleMask, role);
        }};
    AppBundle bundle_{runningBundlePath()};
    KeyFileDefaults userDefaults_{defaultsFile(start_.environment.configHome), log_};
    SystemPowerConditions powerConditions_{poster(), sysfsRoot(start_.environment.sysfsRoot)};
    LinuxProcessInfo processInfo_{powerConditions_, [this](bool playing) { wallpaperPlayingChanged(playing); }};
    SystemClock clock_;
    XdgUserFolders folders_{start_.environment.stateHome};

    const std::string bundleIdentifier_;
    GtkAlertPresenter alerts_;
    PowerSourceMonitor powerSources_{poster(), sysfsRoot(start_.environment.sysfsRoot)};
    SessionBusPresence presence_;
    // After the presence: a start that finds this copy by the application's name asks its version.
    ApplicationService applicationService_;
    SessionBusNotificationCenter distributedCenter_;
    SessionBusRunningApplications runningApplications_;
    XdgAutostartLoginItems loginItems_;
#ifdef VELMO_WITH_UPDATES
    UpdateService updateService_{bundle_,
                                 userDefaults_,
                                 alerts_,
                                 runLoop_,
                                 clock_,
                                 log_,
                                 applicationUpdateOptions(start_.environment.cacheHome)};
    platform::UpdaterFactory* const updaters_ = &updateService_;
#else
    // Built without the updater: the menu offers no update entries.
    platform::UpdaterFactory* const updaters_ = nullptr;
#endif

    SleepMonitor sleepMonitor_{poster()};
    SessionMonitor sessionMonitor_{poster(), start_.environment.sessionId};
    // The desktop's own word, on either session; each is silent where its service is not.
    MutterPowerSaveMonitor mutterPowerSave_{
        displaysAsleep_.source("mutter's screen power (org.gnome.Mutter.DisplayConfig PowerSaveMode)")};
    ScreenSaverServiceMonitor gnomeScreenSaver_{
        gnomeScreenSaver,
        displaysAsleep_.source("GNOME's lock screen and blanking (org.gnome.ScreenSaver ActiveChanged)")};
    ScreenSaverServiceMonitor freedesktopScreenSaver_{
        freedesktopScreenSaver,
        displaysAsleep_.source("the screen locker or saver (org.freedesktop.ScreenSaver ActiveChanged)")};
    // Where the status item falls back to the X11 system tray, as statusItemWithLength lets it.
    TrayHostWatch trayHost_{session_ == Session::x11 ? gdk_display_get_default() : nullptr};
    // On X11, what GNOME Shell says covers the wallpaper, where its extension is enabled.
    ShellExtensionCoverage shellCoverage_{log_};
    // Screen blanking from the X server on X11 (made with the first window), from the seat's
    // idleness on Wayland.
    std::unique_ptr<ScreenSaverMonitor> screenSaverMonitor_;
    std::unique_ptr<WaylandDesktop> wayland_;

    platform::Platform ports_;
};

} // namespace velmo::gtk
