#pragma once

#include <optional>

namespace velmo::gtk {

// The two questions a command line can ask without starting the application: "--help" prints the
// usage, "--version" the name and version, both on standard output. The first of them that appears
// is answered, and the exit status to end with is returned; none when neither appears (every other
// argument is ignored: the application has no options).
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace velmo::gtk
