#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmo::probe {

// The probe's conversation with the test: one command a line on standard input, answered by
// lines on standard output. End of input ends the main loop.
void say(std::string_view line);
void serveCommands(std::function<void(const std::string& command)> handle);

} // namespace velmo::probe
