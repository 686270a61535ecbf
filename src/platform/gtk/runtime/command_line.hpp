#pragma once

#include <optional>

namespace velmo::gtk {

// The two questions a command line can ask without starting the application: "--help" prints the
// usage, "--version" the name and version, both on standard output. The first of them that appears
// is answered, and the exit status to end with is returned; none when neither appears (every other
// argument is ignored, but for the bus's marker below).
std::optional<int> answerCommandLine(int argc, char** argv);

// The argument with which the D-Bus service file starts the application, to deliver an Activate: that
// first Activate is then the launch itself, not a reopen. An argument, unlike the environment, is
// never inherited by the processes the application starts.
inline constexpr const char* busActivationArgument = "--bus-activated";
bool startedByBus(int argc, char** argv);

} // namespace velmo::gtk
