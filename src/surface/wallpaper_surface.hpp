#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/url.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "surface/span_placement.hpp"

namespace velmo {

// The colour behind the scene, in the window and under the page, so the first paint does not flash.
inline constexpr platform::Color wallpaperBackgroundColor =
    platform::Color::sRGB(11 / 255.0, 36 / 255.0, 44 / 255.0, 1);

// Shown on every space, left in place by space switching, skipped by window cycling.
inline constexpr std::uint64_t wallpaperCollectionBehavior = platform::collection_behavior::canJoinAllSpaces |
                                                             platform::collection_behavior::stationary |
                                                             platform::collection_behavior::ignoresCycle;

// Gives a freshly made window its wallpaper settings, in the order the window expects them.
void applyWallpaperWindowSettings(platform::Window& window, const std::string& title, platform::WindowLevel level,
                                  platform::WindowDelegate& delegate);

// The script through which the application sets the page's frame rate, run at document start.
extern const std::string_view rateShim;

// The web view of the wallpaper: the private scheme served by `handler`, media that plays on its
// own, the rate shim in every page.
std::unique_ptr<platform::WebView> makeWallpaperView(platform::WebViewFactory& factory, platform::Rect frame,
                                                     platform::SchemeHandler& handler);

// orvane://app/tessary/index.html?app=1&view=NAME, and &span=x,y,w,h,W,H for a screen's part of
// one picture across all screens.
platform::Url wallpaperEntryURL(std::string_view view = "shot",
                                const std::optional<SpanPlacement>& span = std::nullopt);

} // namespace velmo
