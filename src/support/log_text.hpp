#pragma once

#include <string>
#include <string_view>

namespace velmo {

// A message as one line of the log, whatever settings or peers put in it: control characters (C0, DEL,
// C1), the line and paragraph separators U+2028 and U+2029, and each byte that is not part of valid
// UTF-8 are written as visible escapes (\n, \t, \x1b, \xff, \u0085, \u2028), and a backslash as \\ so
// that an escape in the log always means one. Any other valid UTF-8 is kept as it is.
std::string logText(std::string_view message);

} // namespace velmo
