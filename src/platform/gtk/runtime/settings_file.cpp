/*
 * Turns key-file text into entries and back, and converts single values between their stored and
 * plain forms. Parsing cuts off one line at a time, gathers comment lines until a setting claims
 * them, and hands each setting to add, which keeps the index on the newest entry of a name.
 * Lookups and changes go through that index, while writing walks the entries in order. The
 * decoders run later on one raw value, so a bad escape spoils that value and not the whole file.
 */
#include "platform/gtk/runtime/settings_file.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace velmo::gtk {
namespace {

constexpr std::string_view settingsGroupLine = "[Settings]\n";

// The escapes of GLib's key-file text, by the letter after the backslash.
struct Escape {
    char letter;
    char character;
};
constexpr std::array<Escape, 5> escapes{{{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}}};

bool isBlank(char c) { return g_ascii_isspace(c); }

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isComment(std::string_view line) { return line.empty() || line.front() == '#'; }

// "[name]", then only spaces or tabs; the name is not empty and holds no bracket or control character.
bool isGroupLine(std::string_view line) {
    if (line.empty() || line.front() != '[') return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (const char c : line.substr(1, close - 1))
        if (c == '[' || g_ascii_iscntrl(c)) return false;
    return line.find_first_not_of(" \t", close + 1) == std::string_view::npos;
}

// A name holds no '=' or brackets and neither starts nor ends with a space, except that it may end in
// a locale in brackets ("Name[de]"), kept as part of the name.
bool isName(std::string_view name) {
    const auto bracket = name.find_first_of("[]");
    const auto base = name.substr(0, bracket);
    if (base.empty() || base.front() == ' ' || base.back() == ' ') return false;
    if (bracket == std::string_view::npos) return true;
    if (name[bracket] != '[' || name.back() != ']') return false;
    // In "Name[de]" the bracket is at 4 and the size is 8, so this takes 8 - 4 - 2 = 2 characters,
    // "de". The check above has found two different brackets, so the subtraction cannot wrap below
    // zero.
    for (const char c : name.substr(bracket + 1, name.size() - bracket - 2)) {
        const bool localeCharacter =
            g_ascii_isalnum(c) || c == '-' || c == '_' || c == '.' || c == '@' || static_cast<unsigned char>(c) >= 0x80;
        if (!localeCharacter) return false;
    }
    return true;
}

} // namespace

std::optional<SettingsFile> SettingsFile::parse(std::string_view text) {
    if (text.find('\0') != std::string_view::npos || !g_utf8_validate_len(text.data(), text.size(), nullptr))
        return std::nullopt;
    SettingsFile file;
    std::string comment;
    bool beforeFirstSetting = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a line feed, end is npos and substr takes all that is left.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto content = withoutLeadingBlanks(line);
        if (isComment(content)) {
            // The line keeps its indentation, but a CR LF ending becomes a plain line feed.
            comment.append(line).push_back('\n');
        } else if (isGroupLine(content)) {
            // Comments above the first group line open the file; later group lines are dropped when
            // it is written, and what stood above them goes with the next setting.
            if (beforeFirstSetting) file.opening_ += std::exchange(comment, {});
        } else {
            const auto equals = content.find('=');
            if (equals == std::string_view::npos || equals == 0) return std::nullopt;
            const auto name = withoutTrailingBlanks(content.substr(0, equals));
            if (!isName(name)) return std::nullopt;
            // Only leading blanks go from the value: "name = a b " gives the name "name" and the
            // value "a b ", its last space kept. The exchange empties the comment, so that the
            // next setting starts with none.
            file.add(std::exchange(comment, {}), std::string(name),
                     std::string(withoutLeadingBlanks(content.substr(equals + 1))));
            beforeFirstSetting = false;
        }
    }
    // Lines below the last setting belong to no entry. A file of comments alone, without a group
    // line, lands here whole and is written back under the group line.
    file.closing_ = std::move(comment);
    return file;
}

void SettingsFile::add(std::string comment, std::string name, std::string value) {
    // The name is copied into the index because the entry takes the original below; the size is
    // the position that entry is about to get. After "a=1", "b=2", "a=3", entry 0 is marked
    // replaced and the index for "a" moves from 0 to 2, so the text holds "b=2" and then "a=3".
    const auto [found, added] = index_.try_emplace(name, entries_.size());
    if (!added) {
        entries_[found->second].replaced = true;
        found->second = entries_.size();
    }
    entries_.push_back(Entry{std::move(comment), std::move(name), std::move(value)});
}

// The pointer reaches into the entries: setting a new name may leave it dangling, and setting the
// same name changes the string it points to.
const std::string* SettingsFile::value(std::string_view name) const {
    const auto found = index_.find(std::string(name));
    return found == index_.end() ? nullptr : &entries_[found->second].value;
}

// Takes the value in its stored form; a raw line feed in it would end the line early when the file
// is next read.
void SettingsFile::set(std::string_view name, std::string value) {
    const auto found = index_.find(std::string(name));
    if (found != index_.end()) entries_[found->second].value = std::move(value);
    else add({}, std::string(name), std::move(value));
}

std::string SettingsFile::text() const {
    std::string out = opening_;
    out += settingsGroupLine;
    for (const auto& entry : entries_) {
        // The comment above a replaced line is left out along with it.
        if (entry.replaced) continue;
        out += entry.comment;
        out.append(entry.name).append("=").append(entry.value).push_back('\n');
    }
    return out += closing_;
}

std::optional<std::string> decodeText(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '\\') {
            text.push_back(stored[i]);
            continue;
        }
        // Moves on to the letter after the backslash; a backslash that ends the value has none and
        // makes it invalid.
        if (++i == stored.size()) return std::nullopt;
        const auto escape = std::find_if(escapes.begin(), escapes.end(), [&](auto e) { return e.letter == stored[i]; });
        if (escape == escapes.end()) return std::nullopt;
        text.push_back(escape->character);
    }
    return text;
}

std::string encodeText(std::string_view text) {
    std::string stored;
    stored.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto escape =
            std::find_if(escapes.begin(), escapes.end(), [&](auto e) { return e.character == text[i]; });
        // Blanks are escaped only where the reader would drop them, at the start.
        const bool blank = text[i] == ' ' || text[i] == '\t';
        // Two spaces before "a" become "\s a": the first escape already stops the reader's
        // trimming, so the second space can stay as it is.
        if (escape == escapes.end() || (blank && i > 0)) stored.push_back(text[i]);
        else stored.append({'\\', escape->letter});
    }
    return stored;
}

std::optional<bool> decodeBoolean(std::string_view stored) {
    const auto text = decodeText(stored);
    if (!text) return std::nullopt;
    // Trimmed after decoding, so blanks written as escapes go too: "\sTRUE" reads as true.
    const auto word = withoutTrailingBlanks(withoutLeadingBlanks(*text));
    const auto is = [word](std::string_view candidate) {
        // The sizes are compared first, since a comparison over the word's length alone would let
        // "tr" pass for "true".
        return word.size() == candidate.size() && g_ascii_strncasecmp(word.data(), candidate.data(), word.size()) == 0;
    };
    for (const auto yes : {"true", "yes", "on", "1"})
        if (is(yes)) return true;
    for (const auto no : {"false", "no", "off", "0"})
        if (is(no)) return false;
    return std::nullopt;
}

std::optional<std::int64_t> decodeInteger(std::string_view stored) {
    // from_chars takes a minus sign but no plus, so "+5" is cut to "5". In "+-5" the plus stays,
    // and the number is refused.
    if (stored.starts_with('+') && !stored.starts_with("+-")) stored.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), number);
    // The whole value has to be used up: "12x" and "12 " stop short of the end, and a number
    // beyond 64 bits comes back as an error.
    if (error != std::errc{} || end != stored.data() + stored.size() || stored.empty()) return std::nullopt;
    return number;
}

} // namespace velmo::gtk
