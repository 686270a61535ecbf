/*
 * Stands in for one running copy of the application on the session bus: it announces its presence,
 * finds and ends other copies, and exchanges the note about a newer copy. Presence, search and
 * notifications share one bus connection. Commands from the test drive them, and "terminated" and
 * "kill" work on the copies that the last "list" found.
 */
#include <unistd.h>

#include <gio/gio.h>

#include "platform/gtk/copies/session_bus_notifications.hpp"
#include "platform/gtk/copies/session_bus_presence.hpp"
#include "platform/gtk/copies/session_bus_running_applications.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {
namespace {

constexpr const char* bundleIdentifier = "app.velmo.wallpaper";
constexpr const char* quitNote = "app.velmo.wallpaper.newer-copy";

// Process id, bundle identifier and location, as in "4242 app.velmo.wallpaper /opt/velmo", with
// "-" for no identifier and "?" for no location.
std::string describe(const platform::RunningApplication& copy) {
    return std::to_string(copy.processIdentifier()) + " " + copy.bundleIdentifier().value_or("-") + " " +
           (copy.bundleLocation() ? copy.bundleLocation()->string() : "?");
}

// The pid travels as data in the note, so it can differ from the process that sends it; the
// observer prints both.
void announce(gtk::SessionBusNotificationCenter& center, std::int64_t pid) {
    center.postNotification(quitNote, bundleIdentifier, {{"pid", platform::PropertyValue{pid}}}, true);
    say("announced");
}

// The bus applies one connection's messages in order, so once this call is answered the match rule
// that the notification center sent before it is in force: an announcement sent now reaches us.
void waitUntilSubscribed(GDBusConnection* bus) {
    // Without a bus there is no subscription to wait for. A failed call is tolerated too: it
    // returns null, and there is then no reply to release.
    if (!bus) return;
    if (GVariant* reply =
            g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr))
        g_variant_unref(reply);
}

} // namespace

int runCopy(int argc, char** argv) {
    if (argc < 1) return 2;
    const gtk::SessionBusConnection bus;
    gtk::SessionBusPresence presence(bus, bundleIdentifier, argv[0], "1.0",
                                     [](std::string_view line) { say("log " + std::string(line)); });
    gtk::SessionBusRunningApplications running(bus, bundleIdentifier, argv[0]);
    gtk::SessionBusNotificationCenter center(bus, bundleIdentifier);
    // Observes the same note that this probe posts, under the same identifier.
    center.addObserver(quitNote, bundleIdentifier, platform::SuspensionBehavior::deliverImmediately,
                       [](const platform::Notification& note) {
                           const auto pid =
                               note.userInfo ? platform::integerValue(note.userInfo->at("pid")) : std::nullopt;
                           say("received pid " + (pid ? std::to_string(*pid) : "-") + " sender " +
                               (note.senderProcessIdentifier ? std::to_string(*note.senderProcessIdentifier) : "-"));
                       });
    // Has to come after addObserver and before serveCommands prints "ready", so that a test may
    // announce from another copy as soon as it reads that line.
    waitUntilSubscribed(bus.get());
    say(presence.ownsName() ? "owns name" : "no name");

    // Found copies are kept, as the product keeps them until it force-quits them.
    std::vector<std::shared_ptr<platform::RunningApplication>> found;
    serveCommands([&](const std::string& command) {
        if (command == "list") {
            // Replaces the earlier result. Before the first "list" the vector is empty, and
            // "terminated" answers with that bare word.
            found = running.runningApplicationsWithBundleIdentifier(bundleIdentifier);
            std::string line = "copies";
            for (const auto& copy : found) line += " [" + describe(*copy) + "]";
            say(line);
        } else if (command == "announce") {
            announce(center, getpid());
        } else if (command.starts_with("announce-as ")) {
            // 12 is the length of "announce-as " with its space, so "announce-as 77" announces pid
            // 77; "lookup " is cut at 7 in the same way.
            announce(center, std::stoll(command.substr(12)));
        } else if (command.starts_with("lookup ")) {
            const auto app = running.runningApplicationWithProcessIdentifier(std::stoll(command.substr(7)));
            say(app ? "found " + describe(*app) : "found nothing");
        } else if (command == "terminated") {
            std::string line = "terminated";
            for (const auto& copy : found) line += copy->isTerminated() ? " yes" : " no";
            say(line);
        } else if (command == "kill") {
            std::string line = "killed";
            // Leaves out this process, which would otherwise end itself before it could answer.
            for (const auto& copy : found)
                if (copy->processIdentifier() != getpid()) line += copy->forceTerminate() ? " yes" : " no";
            say(line);
        } else {
            say("unknown " + command);
        }
    });
    return 0;
}

} // namespace velmo::probe
