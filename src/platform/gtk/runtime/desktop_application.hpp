#pragma once

#include <optional>
#include <string>

#include "platform/application.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/quit_signals.hpp"

namespace velmo::gtk {

// The application object over gtk_main. An accessory application has no taskbar entry; its windows
// say so themselves (skip-taskbar), so the activation policy changes nothing here. A termination signal
// quits it as its Quit command does, once, with a log line that names the signal.
class DesktopApplication final : public platform::Application {
public:
    // `launchedAtLogin`: the login entry started this process (ProcessEnvironment).
    DesktopApplication(bool launchedAtLogin, BackendLog log);

    void setActivationPolicy(platform::ActivationPolicy) override {}
    void setDelegate(platform::ApplicationDelegate* delegate) override { delegate_ = delegate; }
    void run() override;
    void terminate() override;
    void activateIgnoringOtherApps(bool ignoring) override;
    bool launchedAtLogin() const override { return launching_ && launchedAtLogin_; }
    bool controlsReachThisCopy() const override { return !controlsElsewhere_; }
    // Another user's program holds the application's bus name (ApplicationService), or no longer does.
    void setControlsElsewhere(bool elsewhere) { controlsElsewhere_ = elsewhere; }

    // The application opened again (a second start, a launcher), passed to the delegate once the
    // application runs, also while one of its alerts waits for the user (the delegate brings that
    // alert forward instead of stacking a second one).
    void reopen();
    // A named command from outside the menu; false, with nothing done, before the application runs
    // or for a name the delegate does not know.
    bool performAction(std::string_view action, const std::optional<std::string>& parameter);

private:
    void quitOnSignal(std::string_view name);

    platform::ApplicationDelegate* delegate_ = nullptr;
    const bool launchedAtLogin_;
    BackendLog log_;
    bool launching_ = false;
    bool running_ = false;
    bool terminated_ = false;
    bool controlsElsewhere_ = false;
    // Last: a signal is handled only while everything it reaches is there.
    QuitSignals quitSignals_{[this](std::string_view name) { quitOnSignal(name); }};
};

} // namespace velmo::gtk
