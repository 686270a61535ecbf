#pragma once

#include <glib.h>

#include <filesystem>

#include "platform/user_defaults.hpp"

namespace velmo::gtk {

// User defaults in a key file, one group per value type so that a Boolean, a number and a text
// never read as one another. Every change is written at once, atomically. A file that does not
// parse is moved aside (defaults.ini.corrupt-<time>) and the settings start empty; one that cannot
// be read at all, or cannot be moved, is left alone and nothing is written over it.
class KeyFileDefaults final : public platform::UserDefaults {
public:
    explicit KeyFileDefaults(std::filesystem::path file);
    ~KeyFileDefaults() override;
    KeyFileDefaults(const KeyFileDefaults&) = delete;
    KeyFileDefaults& operator=(const KeyFileDefaults&) = delete;

    std::optional<platform::PropertyValue> objectForKey(std::string_view key) const override;
    void setObject(std::string_view key, platform::PropertyValue value) override;
    void removeObject(std::string_view key) override;

private:
    void load();
    void removeEverywhere(const std::string& key);
    void save() const;

    std::filesystem::path file_;
    GKeyFile* keys_;
    bool writable_ = true;
};

// $XDG_CONFIG_HOME/velmo/defaults.ini, ~/.config when the variable is unset or not absolute.
std::filesystem::path defaultsFile();

} // namespace velmo::gtk
