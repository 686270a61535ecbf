#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr std::string_view skipOnNoteKey = "skipOnNote";

} // namespace

void WallpaperApp::tellItIsOn(bool again) {
    if (!again && platform_.userDefaults.boolForKey(skipOnNoteKey)) return;
    platform_.application.activateIgnoringOtherApps(true);

    platform::Alert note;
    note.messageText = name_ + (again ? " is already on" : " is on");
    note.informativeText =
        "It plays on your desktop, behind your windows. Use the leaf icon in the menu bar to pause it or quit.";
    note.buttons = {"OK", "Show Me"};
    if (!again) {
        note.showsSuppressionButton = true;
        note.suppressionButtonTitle = "Don't show this again";
    }

    const auto outcome = platform_.alerts.runModal(note);
    if (note.showsSuppressionButton && outcome.suppressionChecked) platform_.userDefaults.setBool(skipOnNoteKey, true);
    if (outcome.response == platform::alertSecondButtonReturn) peek();
}

} // namespace velmo
