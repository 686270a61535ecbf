#pragma once

#include <memory>

#include "platform/window.hpp"

namespace velmo {

// The desktop window: it never takes keyboard focus and never becomes the main window.
class WallpaperWindow final : public platform::WindowRole {
public:
    WallpaperWindow(platform::WindowServer& server, platform::Rect contentRect, std::uint64_t styleMask)
        : window_(server.makeWindow(contentRect, styleMask, *this)) {}

    bool canBecomeKey() const override { return false; }
    bool canBecomeMain() const override { return false; }

    // The platform's window that this role drives.
    platform::Window& window() const { return *window_; }

private:
    std::unique_ptr<platform::Window> window_;
};

} // namespace velmo
