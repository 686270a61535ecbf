#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/geometry.hpp"

namespace velmo::platform {

class WebView;

using WindowLevel = std::int64_t;

inline constexpr WindowLevel floatingWindowLevel = 3;

enum class WindowLevelKey : int { desktopIcon = 18 };

namespace window_style {
inline constexpr std::uint64_t borderless = 0;
}

namespace collection_behavior {
inline constexpr std::uint64_t canJoinAllSpaces = 1;
inline constexpr std::uint64_t stationary = 16;
inline constexpr std::uint64_t ignoresCycle = 64;
} // namespace collection_behavior

namespace occlusion_state {
inline constexpr std::uint64_t visible = 2;
}

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowDidChangeOcclusionState() = 0;
    // A program of the desktop paints its own window over the whole wallpaper (an icon host with an opaque
    // background), named by its window class; told once per program.
    virtual void windowIsHiddenByDesktopProgram(const std::string& program) = 0;
};

// What a window may become; the backend asks this instead of deciding itself.
class WindowRole {
public:
    virtual ~WindowRole() = default;
    virtual bool canBecomeKey() const = 0;
    virtual bool canBecomeMain() const = 0;
};

class Window {
public:
    virtual ~Window() = default;

    virtual void setTitle(const std::string& title) = 0;
    virtual void setBackgroundColor(Color color) = 0;
    // Whether closing the window (from the window manager, say) may end it; false keeps it open.
    virtual void setReleasedWhenClosed(bool released) = 0;
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    virtual void setCollectionBehavior(std::uint64_t behavior) = 0;
    virtual void setLevel(WindowLevel level) = 0;
    virtual WindowLevel level() const = 0;
    virtual void setDelegate(WindowDelegate* delegate) = 0;
    virtual void setContentView(WebView& view) = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void setFrame(Rect frame, bool display) = 0;
    virtual Rect frame() const = 0;
    // Flags of occlusion_state; `visible` set when any part of the window can be seen.
    virtual std::uint64_t occlusionState() const = 0;
};

// A screen: its frame in global coordinates and the name the system gives it (the connector, as
// "HDMI-1", where it is known), unique among the screens present.
struct Screen {
    Rect frame;
    std::string name;
    friend bool operator==(const Screen&, const Screen&) = default;
};

// Screens, window levels and window creation.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // The screens present; the first one is the first screen.
    virtual std::vector<Screen> screens() const = 0;

    virtual WindowLevel windowLevelForKey(WindowLevelKey key) const = 0;

    // An opaque window without a shadow, made at once. The role must outlive the window.
    virtual std::unique_ptr<Window> makeWindow(Rect contentRect, std::uint64_t styleMask, const WindowRole& role) = 0;
};

} // namespace velmo::platform
