#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/main.hpp"
#include "platform/app_identity.hpp"
#include "platform/gtk/activation/running_copy_handoff.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "platform/gtk/runtime/app_bundle.hpp"
#include "platform/gtk/runtime/command_line.hpp"
#include "platform/gtk/runtime/system_clock.hpp"
#include "platform/gtk/runtime/user_folders.hpp"
#include "platform/gtk/session/display_loss.hpp"
#include "platform/gtk/session/session_choice.hpp"
#include "support/log.hpp"

namespace {

// The log's folder, known once the environment has been read at the top of main.
std::filesystem::path logFolder;

// What the backend has to say goes to the application's log, written with services of its own so that
// it can speak before the platform exists (when there is nothing to run on, it never will).
void writeLog(std::string_view line) {
    static const velmo::gtk::AppBundle bundle{velmo::gtk::runningBundlePath()};
    static const velmo::gtk::XdgUserFolders folders{logFolder};
    static const velmo::gtk::SystemClock clock;
    folders.createLogFolder();
    velmo::log(line, bundle, folders, clock);
}

int refuse(const std::string& why) {
    writeLog(why);
    std::fprintf(stderr, "velmo: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = velmo::gtk::answerCommandLine(argc, argv)) return *status;
    const bool startedByBus = velmo::gtk::startedByBus(argc, argv);
    // Every read and change of the environment happens here, before GDBus, GTK or WebKit start a
    // thread: the session is decided, and the first screen measured, before GTK opens a display
    // (GDK would otherwise take any Wayland display it finds, and starts threads on Wayland).
    const auto environment = velmo::gtk::takeProcessEnvironment();
    logFolder = environment.stateHome;
    const auto displays = velmo::gtk::findDisplays(environment);
    const auto choice = velmo::gtk::decideSession(displays);
    const auto webRendering =
        choice.session
            ? velmo::gtk::settleWebRendering(velmo::gtk::firstScreenPixels(*choice.session, displays), environment)
            : velmo::gtk::WebRendering{};

    // Started again from the same installation: the running copy opens again, and this start is done.
    const velmo::gtk::SessionBusConnection sessionBus;
    if (velmo::gtk::handOverToRunningCopy(sessionBus, velmo::gtk::AppBundle(velmo::gtk::runningBundlePath()))) return 0;

    if (!choice.session) return refuse(choice.line);
    velmo::gtk::useSession(*choice.session);
    // Desktops match windows to the launcher entry named by the bundle identifier: the program name,
    // set before GTK starts, becomes the Wayland app id and WM_CLASS's name; the class, which GTK
    // would derive from it at start, is set once GTK has started and before any window exists.
    g_set_prgname(velmo::identity::bundleIdentifier);
    g_set_application_name(velmo::identity::displayName);
    if (!gtk_init_check(&argc, &argv)) return refuse("cannot start: the display cannot be opened");
    gdk_set_program_class(velmo::identity::bundleIdentifier);
    velmo::gtk::exitLoggedWhenDisplayIsLost(*choice.session, writeLog);
    velmo::gtk::continueStartupNotification(*choice.session, environment.startupId);
    writeLog(choice.line);
    if (webRendering.line) writeLog(*webRendering.line);
    if (const auto& problem = sessionBus.problem()) writeLog(*problem);
    velmo::gtk::GtkPlatform platform(*choice.session, writeLog, sessionBus, {environment, startedByBus, webRendering});
    if (const auto& problem = platform.settingsProblem()) writeLog(*problem);
    return velmo::Main::main(platform.ports());
}
