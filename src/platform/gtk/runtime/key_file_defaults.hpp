#pragma once

#include <glib.h>

#include <filesystem>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/user_defaults.hpp"

namespace velmo::gtk {

// User defaults in a key file a person can edit: "name=value" lines, read by key name in any group
// (or none) with the type each key has. Values are written in one [Settings] group, except one whose
// type is not its key's, which goes in a group named by its type ([Boolean], [Integer], [Real],
// [Text]) so that it reads back as stored. Every change is written at once, atomically, into the
// file a symbolic link points at. A file that does not parse is moved aside
// (defaults.ini.corrupt-<time>) and the settings start empty; one that cannot be opened, or cannot
// be moved, is left alone and nothing is written over it. A change that cannot be written (a full
// disk, a folder that cannot be made) is said in the log and holds for this run only.
class KeyFileDefaults final : public platform::UserDefaults {
public:
    explicit KeyFileDefaults(std::filesystem::path file, BackendLog log = {});
    ~KeyFileDefaults() override;
    KeyFileDefaults(const KeyFileDefaults&) = delete;
    KeyFileDefaults& operator=(const KeyFileDefaults&) = delete;

    std::optional<platform::PropertyValue> objectForKey(std::string_view key) const override;
    void setObject(std::string_view key, platform::PropertyValue value) override;
    void removeObject(std::string_view key) override;

    // What went wrong with the file when it was read, in words for the log; none when nothing did.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }

private:
    void load();
    // Takes over every value of a parsed file, each in the group it is written to.
    void adopt(GKeyFile* parsed);
    void refuseToSave(const std::string& problem);
    void report(const std::string& problem);
    void removeEverywhere(const std::string& key);
    void save() const;

    std::filesystem::path file_;
    BackendLog log_;
    GKeyFile* keys_;
    bool writable_ = true;
    std::optional<std::string> loadProblem_;
};

// $XDG_CONFIG_HOME/velmo/defaults.ini, ~/.config when the variable is unset or not absolute.
std::filesystem::path defaultsFile();

} // namespace velmo::gtk
