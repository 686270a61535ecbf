#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmo::gtk {

// The settings file's text as a person edits it: "name=value" lines, '#' comments and blank lines,
// group lines ("[Settings]") that only organise the file, since every name is read wherever it stands.
// The rules for a line are GLib's key files', read in one pass so that the time a file takes grows with
// its length alone. Values are kept as written and decoded only when a caller reads them.
class SettingsFile {
public:
    // None when the text is not a key file: not UTF-8, a NUL byte, or a line that is neither blank, a
    // comment, a group line nor "name=value" with a valid name.
    static std::optional<SettingsFile> parse(std::string_view text);

    // The value as written after the '=' (leading blanks dropped); none when the name is not there.
    // When a name stands twice, the later line wins, as when a person appends a line to change it.
    const std::string* value(std::string_view name) const;

    // Changes a value in its own line, keeping the comment above it; a new name goes last.
    void set(std::string_view name, std::string value);

    // The file as Velmo writes it: the comment lines that opened it, one [Settings] group holding every
    // name in the order read, each under its own comment lines, then the comment lines that closed it.
    std::string text() const;

private:
    struct Entry {
        std::string comment; // the comment and blank lines above the name, each ending in a line feed
        std::string name;
        std::string value;
        bool replaced = false; // a later line of the same name took its place
    };

    void add(std::string comment, std::string name, std::string value);

    std::string opening_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::string closing_;
};

// The stored value decoded as GLib's key files encode text (\s, \n, \t, \r, \\); none for a value that
// holds an unknown escape.
std::optional<std::string> decodeText(std::string_view stored);

// Text encoded as GLib's key files write it, so that it reads back unchanged: a leading space or tab,
// line breaks and backslashes escaped.
std::string encodeText(std::string_view text);

// "true", "yes", "on", "1" and "false", "no", "off", "0", in any case and between blanks.
std::optional<bool> decodeBoolean(std::string_view stored);

// A decimal whole number that fits 64 bits, with an optional sign.
std::optional<std::int64_t> decodeInteger(std::string_view stored);

} // namespace velmo::gtk
