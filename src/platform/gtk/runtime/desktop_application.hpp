#pragma once

#include <optional>
#include <string>

#include "platform/application.hpp"

namespace velmo::gtk {

// The environment variable that the login entry sets on the launches it starts.
inline constexpr const char* launchedAtLoginVariable = "VELMO_LAUNCHED_AT_LOGIN";

// The application object over gtk_main. An accessory application has no taskbar entry; its windows
// say so themselves (skip-taskbar), so the activation policy changes nothing here.
class DesktopApplication final : public platform::Application {
public:
    // Reads, and removes from the environment, how this process was launched: children such as the
    // web content process must not inherit it.
    DesktopApplication();

    void setActivationPolicy(platform::ActivationPolicy) override {}
    void setDelegate(platform::ApplicationDelegate* delegate) override { delegate_ = delegate; }
    void run() override;
    void terminate() override;
    void activateIgnoringOtherApps(bool ignoring) override;
    bool launchedAtLogin() const override { return launching_ && launchedAtLogin_; }

    // The application opened again (a second start, a launcher), passed to the delegate once the
    // application runs. While one of its modal dialogs waits for the user, that dialog comes to the
    // front instead, so that opening twice never stacks two notes.
    void reopen();
    // A named command from outside the menu; false, with nothing done, before the application runs
    // or for a name the delegate does not know.
    bool performAction(std::string_view action, const std::optional<std::string>& parameter);

private:
    platform::ApplicationDelegate* delegate_ = nullptr;
    bool launchedAtLogin_ = false;
    bool launching_ = false;
    bool running_ = false;
    bool terminated_ = false;
};

} // namespace velmo::gtk
