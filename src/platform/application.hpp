#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace velmo::platform {

using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&code)[5]) {
    return (FourCharCode(std::uint8_t(code[0])) << 24) | (FourCharCode(std::uint8_t(code[1])) << 16) |
           (FourCharCode(std::uint8_t(code[2])) << 8) | FourCharCode(std::uint8_t(code[3]));
}

inline constexpr FourCharCode propertyDataKeyword = fourCharCode("prdt");
inline constexpr FourCharCode launchedAsLoginItem = fourCharCode("lgit");

// The event that launched the application, with its enumerated parameters.
struct LaunchEvent {
    std::map<FourCharCode, FourCharCode> parameters;

    std::optional<FourCharCode> enumCodeForKeyword(FourCharCode keyword) const {
        const auto found = parameters.find(keyword);
        if (found == parameters.end()) return std::nullopt;
        return found->second;
    }
};

enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching() = 0;
    virtual void applicationDidFinishLaunching() = 0;
    // The user opened the running application again.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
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
    // The event that is launching the application, while launch has not finished.
    virtual std::optional<LaunchEvent> currentLaunchEvent() const = 0;
};

} // namespace velmo::platform
