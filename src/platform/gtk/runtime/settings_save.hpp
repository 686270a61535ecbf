#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::gtk {

// A save replaces the settings file whole: the text goes to a temporary file beside the file it
// replaces, named "<settings name>.velmo-save-" and six random letters and digits, a name no person
// gives a file, and that is renamed over it. A save killed before the rename leaves that file behind.

// Writes the text into `file`'s folder under the temporary name made from `settingsName`, with
// `mode`, flushed to the disk, then renames it over `file`. Returns what went wrong, in words for the
// log; none when the file holds the text.
std::optional<std::string> replaceSettingsFile(const std::filesystem::path& file, const std::string& settingsName,
                                               std::string_view text, mode_t mode);

// Removes, from `folder` alone, the regular files of this user that carry the temporary name of a save
// of `settingsName`, and returns them.
std::vector<std::filesystem::path> removeInterruptedSaves(const std::filesystem::path& folder,
                                                          const std::string& settingsName);

} // namespace velmo::gtk
