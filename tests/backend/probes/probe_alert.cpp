/*
 * Builds one alert from the command line, then runs it modally for each "show" read from standard
 * input and prints the answer. The alert is built once and reused, so repeated shows present the
 * same text and buttons.
 */
#include <gtk/gtk.h>

#include "platform/gtk/alerts/gtk_alert_presenter.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {

int runAlert(int argc, char** argv) {
    if (!gtk_init_check(nullptr, nullptr)) return 2;
    platform::Alert alert;
    alert.messageText = "Velmo is on";
    alert.informativeText = "It plays on your desktop, behind your windows.";
    // What is not an option becomes a button, in the order given: "--unbroken-text 500 OK" makes a
    // text of 500 letters and one button, "OK".
    for (int index = 0; index < argc; ++index) {
        if (std::string_view(argv[index]) == "--suppression") {
            alert.showsSuppressionButton = true;
            alert.suppressionButtonTitle = "Don't show this again";
        } else if (std::string_view(argv[index]) == "--unbroken-text" && index + 1 < argc) {
            // One word as long as asked: what a feed's release notes without spaces look like.
            alert.informativeText = std::string(std::stoul(argv[++index]), 'x');
        } else {
            alert.buttons.emplace_back(argv[index]);
        }
    }
    gtk::GtkAlertPresenter alerts;
    serveCommands([&](const std::string& command) {
        if (command != "show") return say("unknown " + command);
        // Said first because runModal returns only with the outcome, and a test has to know when
        // to act on the alert.
        say("showing");
        const auto outcome = alerts.runModal(alert);
        say("response " + std::to_string(outcome.response) + (outcome.suppressionChecked ? " checked" : " unchecked"));
    });
    return 0;
}

} // namespace velmo::probe
