/*
 * Tells the user, once per program, that a desktop program is covering the wallpaper and how to
 * uncover it. The program's window class is looked up in a table of known icon hosts, which
 * supplies a readable name and a specific remedy; others get general advice. The alert is queued
 * on the run loop, and its checkbox turns off all later notes.
 */
#include <algorithm>
#include <array>

#include "app/settings_keys.hpp"
#include "app/wallpaper_app.hpp"
#include "platform/ascii.hpp"

namespace velmo {
namespace {

// An icon host as the user knows it, and the one thing on its desktop that lets the wallpaper through.
struct IconHost {
    const char* windowClass; // lower case
    const char* name;
    const char* remedy;
};

// Whole names are compared, so pcmanfm does not catch pcmanfm-qt and the order of entries does not
// matter.
constexpr std::array iconHosts{
    IconHost{"xfdesktop", "xfdesktop",
             "To see the wallpaper, set xfdesktop's restart style to Never in Settings > Session and Startup > "
             "Current Session, then run: xfdesktop --quit"},
    IconHost{"pcmanfm", "pcmanfm",
             "To see the wallpaper, start pcmanfm without --desktop: remove the @pcmanfm --desktop line from "
             "~/.config/lxsession/LXDE/autostart."},
    IconHost{"pcmanfm-qt", "pcmanfm-qt",
             "To see the wallpaper, untick Desktop in LXQt's Session Settings > Basic Settings."},
    IconHost{"caja", "caja", "To see the wallpaper, run: gsettings set org.mate.background show-desktop-icons false"},
    IconHost{"nemo-desktop", "nemo",
             "To see the wallpaper behind its icons, add velmo to nemo's ignored desktop handlers, then start "
             "nemo-desktop again: gsettings set org.nemo.desktop ignored-desktop-handlers \"['conky', 'velmo']\""},
    IconHost{"plasmashell", "Plasma",
             "Nothing shows through Plasma's desktop; to see the scene over your windows, choose Show Wallpaper "
             "in the tray menu."},
};

} // namespace

void WallpaperApp::windowIsHiddenByDesktopProgram(const std::string& program) {
    // The insert both tests and records the program, so repeated reports of one window queue a
    // single note.
    if (!coversTold_.insert(program).second) return;
    // A setting that was never stored counts as false, and the note is shown.
    if (platform_.userDefaults.boolForKey(settings_key::skipCoverNote).value_or(false)) return;
    const auto known = std::find_if(iconHosts.begin(), iconHosts.end(), [&](const IconHost& host) {
        return platform::equalsIgnoringAsciiCase(program, host.windowClass);
    });

    platform::Alert note;
    // An unknown program is shown under the name it was reported with.
    const std::string host = known != iconHosts.end() ? known->name : program;
    note.messageText = name_ + " is hidden by " + host;
    note.informativeText = host + " paints its own background over the wallpaper, so only its desktop icons show. " +
                           (known != iconHosts.end() ? known->remedy
                                                     : std::string("To see the wallpaper, turn off that program's "
                                                                   "desktop icons."));
    note.buttons = {"OK"};
    note.showsSuppressionButton = true;
    note.suppressionButtonTitle = "Don't show this again";
    // Told from the window's own event handling: the note waits until that is over.
    platform_.runLoop.runAfter(0, [this, note] {
        // This runs after the function has returned, which is why the note is captured by value.
        platform_.application.activateIgnoringOtherApps(true);
        if (platform_.alerts.runModal(note).suppressionChecked)
            platform_.userDefaults.setBool(settings_key::skipCoverNote, true);
    });
}

} // namespace velmo
