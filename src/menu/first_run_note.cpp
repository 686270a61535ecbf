#include "app/settings_keys.hpp"
#include "app/wallpaper_app.hpp"

namespace velmo {
void WallpaperApp::tellItIsOn(bool again) {
    if (!again && platform_.userDefaults.boolForKey(settings_key::skipOnNote).value_or(false)) return;
    platform_.application.activateIgnoringOtherApps(true);

    platform::Alert note;
    note.messageText = name_ + (again ? " is already on" : " is on");
    // The one control this desktop really has: the tray's leaf where a host shows it, else the launcher
    // entry's actions, which every desktop's application list offers.
    note.informativeText = std::string("It plays on your desktop, behind your windows. ") +
                           (platform_.statusBar.hasHost()
                                ? "Use the leaf icon in the tray or panel to pause it or quit."
                                : "Right-click " + name_ + " in your desktop's application list to pause it or quit.");
    // Opening it again and the launcher's actions are sent by name, which then reach another program.
    if (!platform_.application.controlsReachThisCopy())
        note.informativeText += " Another user's program holds " + name_ +
                                "'s name on the bus, so the launcher's "
                                "actions and opening " +
                                name_ + " again reach that program, not this copy.";
    note.buttons = {"OK", "Show Me"};
    if (!again) {
        note.showsSuppressionButton = true;
        note.suppressionButtonTitle = "Don't show this again";
    }

    const auto outcome = platform_.alerts.runModal(note);
    if (note.showsSuppressionButton && outcome.suppressionChecked)
        platform_.userDefaults.setBool(settings_key::skipOnNote, true);
    if (outcome.response == platform::alertSecondButtonReturn) peek();
}

} // namespace velmo
