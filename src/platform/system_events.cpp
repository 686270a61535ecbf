/*
 * Maps each system event to a fixed text; the returned views point at string literals, so they
 * stay valid for as long as the process runs.
 */
#include "platform/system_events.hpp"

namespace velmo::platform {

std::string_view systemEventName(platform::SystemEvent event) {
    // Without a default case, compilers that check enum switches can warn when a new event has no
    // name here.
    switch (event) {
    case SystemEvent::machineWillSleep:
        return "machineWillSleep";
    case SystemEvent::machineDidWake:
        return "machineDidWake";
    case SystemEvent::displaysDidSleep:
        return "displaysDidSleep";
    case SystemEvent::displaysDidWake:
        return "displaysDidWake";
    case SystemEvent::sessionDidResignActive:
        return "sessionDidResignActive";
    case SystemEvent::sessionDidBecomeActive:
        return "sessionDidBecomeActive";
    case SystemEvent::screensDidChange:
        return "screensDidChange";
    case SystemEvent::powerStateDidChange:
        return "powerStateDidChange";
    case SystemEvent::thermalStateDidChange:
        return "thermalStateDidChange";
    }
    // Reached only by a number cast to the enum that matches no event.
    return "?";
}

} // namespace velmo::platform
