#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::gtk {

// One argument of an Exec line, quoted as the Desktop Entry Specification requires: in double
// quotes, with '"', '`', '$' and '\' escaped by a backslash, and '%' doubled.
std::string quoteExecArgument(std::string_view argument);

// The Exec line that starts `executable` at login, through env with launchedAtLoginVariable set
// to 1 so that the launch can tell it happened at login.
std::string autostartExecLine(const std::filesystem::path& executable);

// The program an Exec line starts, skipping a leading "env" and its settings; none when the line
// cannot be parsed.
std::optional<std::filesystem::path> execLineProgram(std::string_view execLine);

} // namespace velmo::gtk
