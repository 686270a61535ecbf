#pragma once

#include <filesystem>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/settings_file.hpp"
#include "platform/user_defaults.hpp"

namespace velmo::gtk {

// User defaults in a key file a person can edit: "name=value" lines, read by name in any group (or
// none) as the type the caller asks for, written in one [Settings] group. Every change is written at
// once, atomically. A symbolic link is written through when it points at a settings file Velmo can
// read; a link to anything else is itself moved aside (defaults.ini.corrupt-<time>), never what it
// points at. A file that does not parse, or is larger than any settings file (1 MiB), is moved aside
// the same way and the settings start empty; one that cannot be opened, or cannot be moved, is left
// alone and nothing is written over it, and one whose mode makes it read-only is read but never
// written. Every such case is said once, in loadProblem(). The temporary files of a save that was
// interrupted are removed at start from the settings folder, each said in the log. A change that cannot
// be written (a full disk, a folder that cannot be made) is said in the log and holds for this run only;
// one that would make the file larger than a settings file can be is not written, and from then on
// the run's choices are not kept, which the log says once.
class KeyFileDefaults final : public platform::UserDefaults {
public:
    explicit KeyFileDefaults(std::filesystem::path file, BackendLog log = {});

    std::optional<std::string> stringForKey(std::string_view key) const override;
    std::optional<bool> boolForKey(std::string_view key) const override;
    std::optional<std::int64_t> integerForKey(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    void setInteger(std::string_view key, std::int64_t value) override;
    void setString(std::string_view key, const std::string& value) override;

    // What went wrong with the file when it was read, in words for the log; none when nothing did.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }

private:
    void load();
    void setLinkAside(const std::string& shown);
    void refuseToSave(const std::string& problem);
    void report(const std::string& problem);
    void clearInterruptedSaves() const;
    void set(std::string_view key, std::string value);
    void save();
    // A line for the log, on stderr as well.
    void say(const std::string& line) const;

    std::filesystem::path file_;
    std::filesystem::path real_; // where the settings are written: the file a link points at, or the file
    BackendLog log_;
    SettingsFile settings_;
    bool writable_ = true;
    std::optional<std::string> loadProblem_;
};

// $XDG_CONFIG_HOME/velmo/defaults.ini, ~/.config when the variable is unset or not absolute.
std::filesystem::path defaultsFile(const std::filesystem::path& configHome);

// Past this size a file is not a settings file Velmo wrote or a person typed, and is not read.
inline constexpr std::uintmax_t largestSettingsFile = 1024 * 1024;

} // namespace velmo::gtk
