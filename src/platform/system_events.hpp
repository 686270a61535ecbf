#pragma once

#include <functional>
#include <string_view>

namespace velmo::platform {

// What happens around the application that can change what it should render.
enum class SystemEvent : int {
    machineWillSleep,
    machineDidWake,
    displaysDidSleep,
    displaysDidWake,
    sessionDidResignActive,
    sessionDidBecomeActive,
    screensDidChange,      // screens added, removed, moved or resized
    powerStateDidChange,   // low-power mode, or the source providing power, changed
    thermalStateDidChange, // the thermal state moved to another level
};

// The event's name in the code, for logs and tests.
std::string_view systemEventName(SystemEvent event);

// The changes of the machine, its displays, the user's session and the screens.
class SystemEvents {
public:
    virtual ~SystemEvents() = default;
    // Calls the handler every time the event happens, for as long as the process runs. Called on the
    // main thread. Handlers run on the main thread, except those of powerStateDidChange and
    // thermalStateDidChange: the platform may report those on any thread.
    virtual void subscribe(SystemEvent event, std::function<void()> handler) = 0;
};

} // namespace velmo::platform
