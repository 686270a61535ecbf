#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bundle.hpp"
#include "platform/clock.hpp"
#include "platform/user_folders.hpp"

namespace velmo {

// Appends one time-stamped line to the log file of the installed platform, the message escaped to one
// line (log_text.hpp). Never fails outward: a line that cannot be written whole is lost, the first
// line written after it says how many were, and a log file that cannot be opened is said once on
// stderr.
void log(std::string_view message);

// The same, with the services named, for callers and tests that hold them.
void log(std::string_view message, const platform::Bundle& bundle, const platform::UserFolders& folders,
         const platform::Clock& clock);

// The internet date-time form of a moment in a zone `utcOffsetSeconds` east of UTC:
// "2026-12-31T05:29:04+01:00", or "...Z" at offset zero; never fractional seconds.
std::string internetDateTime(std::chrono::system_clock::time_point moment, int utcOffsetSeconds);

inline constexpr std::uintmax_t logRotationThreshold = 1'000'000;

} // namespace velmo
