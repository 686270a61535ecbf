#pragma once

#include <functional>
#include <string_view>

namespace velmo::gtk {

// Writes one line to the application's log: what the backend finds about the desktop it runs on
// (the session it chose, what covers the wallpaper, what it cannot know). Main thread only.
using BackendLog = std::function<void(std::string_view line)>;

} // namespace velmo::gtk
