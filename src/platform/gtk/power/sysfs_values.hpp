#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmo::gtk {

// Where the kernel's attributes are read: /sys, or `configured`, the folder that VELMO_SYSFS_ROOT named
// at start (empty when unset), so that tests can run the program on a made-up machine instead of the
// one under it.
std::filesystem::path sysfsRoot(const std::string& configured);

// The first line of a small kernel attribute file, without its line feed; none when it cannot be read.
std::optional<std::string> readAttributeLine(const std::filesystem::path& file);

// An attribute that holds one decimal integer and nothing else (a line feed aside); none for anything
// else, so that garbage never reads as a number.
std::optional<long long> readAttributeInteger(const std::filesystem::path& file);

} // namespace velmo::gtk
