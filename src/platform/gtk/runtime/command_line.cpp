/*
 * Handles the program's arguments before anything else starts: requests for help or the version
 * are answered on standard output, and a separate check tells whether the session bus started the
 * program.
 */
#include "platform/gtk/runtime/command_line.hpp"

#include <cstdio>
#include <string_view>

#include "platform/app_identity.hpp"

namespace velmo::gtk {
namespace {

void printUsage() {
    // The arguments below fill the placeholders by position, so the bus argument appears twice.
    std::printf("Usage: %s [--help | --version | %s]\n"
                "\n"
                "%s is a live desktop wallpaper: it plays a 3D scene on your desktop, behind your windows,\n"
                "with its controls in the tray menu. Started again while it runs, it tells you it is on.\n"
                "\n"
                "  --help           show this help and exit\n"
                "  --version        show the version and exit\n"
                "  %s  started by the session bus to be opened (its D-Bus service file says so)\n",
                identity::executableName, busActivationArgument, identity::displayName, busActivationArgument);
}

} // namespace

// An exit status means the program is done; none means it should go on starting. The first known
// option wins, so "--version --help" prints only the version, and unknown arguments are passed
// over.
std::optional<int> answerCommandLine(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help") {
            printUsage();
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s %s\n", identity::displayName, identity::version);
            return 0;
        }
    }
    return std::nullopt;
}

bool startedByBus(int argc, char** argv) {
    // Starts at 1 to skip the program's own name; the argument counts in any later position, but
    // only as an exact match.
    for (int index = 1; index < argc; ++index)
        if (std::string_view(argv[index]) == busActivationArgument) return true;
    return false;
}

} // namespace velmo::gtk
