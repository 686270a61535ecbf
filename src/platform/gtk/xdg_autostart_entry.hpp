#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::gtk {

// The environment setting that the autostart entry puts in front of the program, so that a
// launch from it can tell it happened at login.
inline constexpr std::string_view launchedAtLoginSetting = "VELMO_LAUNCHED_AT_LOGIN=1";

// One argument of an Exec line, quoted as the Desktop Entry Specification requires: in double
// quotes, with '"', '`', '$' and '\' escaped by a backslash, and '%' doubled.
std::string quoteExecArgument(std::string_view argument);

// The Exec line that starts `executable` at login.
std::string autostartExecLine(const std::filesystem::path& executable);

// The program an Exec line starts, skipping a leading "env" and its settings; none when the line
// cannot be parsed.
std::optional<std::filesystem::path> execLineProgram(std::string_view execLine);

} // namespace velmo::gtk
