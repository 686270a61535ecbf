/*
 * Builds the desktop backend's services and hands them out through the port table. The session
 * chosen at the start decides which windows are made: a Wayland desktop exists only on Wayland,
 * and its presence is what later sends each window request down one path or the other.
 */
#include "platform/gtk/gtk_platform.hpp"

#include "platform/app_identity.hpp"
#include "platform/gtk/x11/x11_desktop_window.hpp"

namespace velmo::gtk {

// Members are built in the order the header declares them, whatever the order here, so a member
// may use only those declared above it: bundle_ comes before bundleIdentifier_, which comes before
// presence_. start_ keeps a reference to the environment, so the caller's must stay alive while
// the platform is built.
GtkPlatform::GtkPlatform(Session session, BackendLog log, const SessionBusConnection& sessionBus, StartValues start)
    // The bundle always names itself; the built-in identifier keeps a damaged one usable.
    : session_(session), log_(std::move(log)), start_(std::move(start)),
      bundleIdentifier_(bundle_.bundleIdentifier().value_or(identity::bundleIdentifier)),
      presence_(sessionBus, bundleIdentifier_, bundle_.bundlePath(), bundle_.version().value_or(""), log_),
      applicationService_(sessionBus, bundleIdentifier_,
                          {[this] { application_.reopen(); },
                           [this](std::string_view action, const std::optional<std::string>& parameter) {
                               return application_.performAction(action, parameter);
                           },
                           [this](bool held) { application_.setControlsElsewhere(held); }},
                          log_, start_.startedByBus),
      distributedCenter_(sessionBus, bundleIdentifier_),
      runningApplications_(sessionBus, bundleIdentifier_, bundle_.bundlePath()),
      loginItems_(runningExecutablePath(), platform::displayName(bundle_), start_.environment.configHome / "autostart"),
      ports_{application_,         runLoop_,    windowServer_, *this,         *this,         alerts_,
             userDefaults_,        bundle_,     processInfo_,  powerSources_, systemEvents_, distributedCenter_,
             runningApplications_, loginItems_, updaters_,     clock_,        folders_} {
    folders_.createLogFolder();
    // On X11 wayland_ stays null, and the other methods test it instead of the session.
    if (session_ == Session::wayland)
        wayland_ =
            std::make_unique<WaylandDesktop>(bundleIdentifier_, start_.environment.swaySocket, displaysAsleep_, log_);
}

std::unique_ptr<platform::StatusItem> GtkPlatform::statusItemWithLength(double) {
    return std::make_unique<TrayStatusItem>(bundleIdentifier_, session_ == Session::x11, log_);
}

// Off X11 the watch is given a null display.
bool GtkPlatform::hasHost() const { return trayHost_.showsItem(); }

std::unique_ptr<platform::WebView> GtkPlatform::makeWebView(platform::Rect frame,
                                                            const platform::WebViewConfiguration& configuration) {
    // The compositing choice was made at the start and is the same for each view.
    return std::make_unique<WebKitView>(frame, configuration, start_.webRendering.acceleratedCompositing, log_);
}

std::unique_ptr<platform::Window> GtkPlatform::makeDesktopWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                                 const platform::WindowRole& role) {
    // Wayland requests end here, so the screen saver monitor below is made on X11 alone, once, and
    // kept for later windows.
    if (wayland_) return wayland_->makeWindow(contentRect, styleMask, role);
    // With the first window, so that what it finds is logged after the launch line.
    if (!screenSaverMonitor_)
        screenSaverMonitor_ =
            std::make_unique<ScreenSaverMonitor>(displaysAsleep_.source("the X server's screen saver and DPMS"));
    return std::make_unique<X11DesktopWindow>(contentRect, styleMask, role, log_, &shellCoverage_);
}

} // namespace velmo::gtk
