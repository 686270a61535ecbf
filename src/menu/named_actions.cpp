/*
 * Runs the menu's commands when they are asked for by name. One overload looks a bare name up in a
 * table of member functions, the other takes "screens" with a mode's name; both log a command
 * before running it.
 */
#include <array>
#include <utility>

#include "app/wallpaper_app.hpp"
#include "support/log.hpp"

namespace velmo {
namespace {

// The menu's commands as a launcher offers them, by the names its actions carry.
constexpr std::array<std::pair<std::string_view, void (WallpaperApp::*)()>, 4> namedActions{{
    {"show", &WallpaperApp::peek},
    {"pause", &WallpaperApp::togglePause},
    {"reload", &WallpaperApp::reload},
    {"quit", &WallpaperApp::quit},
}};

} // namespace

bool WallpaperApp::applicationPerformAction(std::string_view action) {
    for (const auto& [name, command] : namedActions) {
        if (name != action) continue;
        log("action " + std::string(name));
        (this->*command)();
        return true;
    }
    return false;
}

bool WallpaperApp::applicationPerformAction(std::string_view action, std::string_view parameter) {
    if (action != "screens") return false;
    // Read before anything is logged or changed, so an unknown mode leaves the present choice
    // alone.
    const auto mode = screensModeNamed(parameter);
    if (!mode) return false;
    log("action screens " + std::string(parameter));
    chooseScreens(*mode);
    return true;
}

} // namespace velmo
