#pragma once

#include <string_view>

namespace velmo::platform {

enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching() = 0;
    virtual void applicationDidFinishLaunching() = 0;
    // The user opened the running application again.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
    // One of the application's commands, asked for by name from outside its menu (a launcher's
    // action); false, with nothing done, for a name that is none of them.
    virtual bool applicationPerformAction(std::string_view action) = 0;
    // The same for a command that takes a text parameter; false, with nothing done, for a name that is
    // none of them or a parameter the command does not take.
    virtual bool applicationPerformAction(std::string_view action, std::string_view parameter) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Not owned: the caller keeps the delegate alive for as long as the application runs.
    virtual void setDelegate(ApplicationDelegate* delegate) = 0;
    // Runs the main loop: tells the delegate that launch will finish and has finished, then serves
    // events until the application terminates.
    virtual void run() = 0;
    // Ends the application through its ordinary path: the main loop stops and the process exits.
    virtual void terminate() = 0;
    virtual void activateIgnoringOtherApps(bool ignoring) = 0;
    // Whether the platform started this launch because the application is a login item. Asked before
    // launch has finished; false once it has.
    virtual bool launchedAtLogin() const = 0;
    // Whether reopening and the launcher's actions reach this copy: false while another user's
    // program holds the name they are sent to.
    virtual bool controlsReachThisCopy() const = 0;
};

} // namespace velmo::platform
