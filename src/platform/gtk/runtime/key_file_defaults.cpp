#include "platform/gtk/runtime/key_file_defaults.hpp"

#include <glib/gstdio.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/app_identity.hpp"
#include "platform/gtk/runtime/setting_types.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

// Where every setting whose value has the key's own type is written, and where a file without a
// group line is read from.
constexpr const char* settingsGroup = "Settings";

// A value of another type than its key's (or of an undeclared key) is kept in the group of its
// type, so that it reads back as what was stored.
constexpr std::array<std::pair<const char*, SettingType>, 4> typedGroups{{
    {"Boolean", SettingType::boolean},
    {"Integer", SettingType::integer},
    {"Real", SettingType::real},
    {"Text", SettingType::text},
}};

std::optional<SettingType> typeOfGroup(std::string_view group) {
    for (const auto& [name, type] : typedGroups)
        if (group == name) return type;
    return std::nullopt;
}

const char* groupNamed(SettingType type) {
    for (const auto& [name, groupType] : typedGroups)
        if (groupType == type) return name;
    return settingsGroup;
}

SettingType typeOf(const platform::PropertyValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return SettingType::boolean;
            else if constexpr (std::is_same_v<T, std::int64_t>) return SettingType::integer;
            else if constexpr (std::is_same_v<T, double>) return SettingType::real;
            else return SettingType::text;
        },
        value);
}

// The group a value of this type belongs in for this key.
const char* homeGroupOf(std::string_view key, SettingType type) {
    return type == declaredTypeOf(key).value_or(SettingType::text) ? settingsGroup : groupNamed(type);
}

// The type a value read from this group has: the group's when it names one, else the key's own.
SettingType typeReadFrom(std::string_view group, std::string_view key) {
    return typeOfGroup(group).value_or(declaredTypeOf(key).value_or(SettingType::text));
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// A person may write "True", "yes" or "on"; anything else is not a Boolean.
std::optional<bool> parseBoolean(const char* text) {
    g_autofree gchar* trimmed = g_strstrip(g_strdup(text));
    g_autofree gchar* word = g_ascii_strdown(trimmed, -1);
    for (const char* yes : {"true", "yes", "on", "1"})
        if (g_strcmp0(word, yes) == 0) return true;
    for (const char* no : {"false", "no", "off", "0"})
        if (g_strcmp0(word, no) == 0) return false;
    return std::nullopt;
}

// A typed read; none when the stored text does not parse as the type.
std::optional<platform::PropertyValue> read(GKeyFile* keys, const char* group, const char* key, SettingType type) {
    GError* error = nullptr;
    std::optional<platform::PropertyValue> value;
    if (type == SettingType::boolean) {
        g_autofree gchar* text = g_key_file_get_string(keys, group, key, &error);
        if (!error) {
            if (const auto flag = parseBoolean(text)) value = *flag;
        }
    } else if (type == SettingType::integer) {
        const gint64 number = g_key_file_get_int64(keys, group, key, &error);
        if (!error) value = std::int64_t(number);
    } else if (type == SettingType::real) {
        const gdouble number = g_key_file_get_double(keys, group, key, &error);
        if (!error) value = double(number);
    } else {
        g_autofree gchar* text = g_key_file_get_string(keys, group, key, &error);
        if (!error) value = std::string(text);
    }
    if (error) g_error_free(error);
    return value;
}

// Keys written before any group line belong to the settings group.
std::string withGroupLine(std::string text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const auto line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') {
            if (line[first] == '[') return text;
            break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "[" + std::string(settingsGroup) + "]\n" + text;
}

// The file that a chain of symbolic links ends at, so that a linked settings file (a dotfile
// manager's) is updated where it really lives instead of being replaced by a regular file.
fs::path followLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

} // namespace

fs::path defaultsFile() {
    const char* config = g_getenv("XDG_CONFIG_HOME");
    const fs::path base =
        config && g_path_is_absolute(config) ? fs::path(config) : fs::path(g_get_home_dir()) / ".config";
    return base / identity::folderName / "defaults.ini";
}

KeyFileDefaults::KeyFileDefaults(fs::path file, BackendLog log)
    : file_(std::move(file)), log_(std::move(log)), keys_(g_key_file_new()) {
    load();
}

KeyFileDefaults::~KeyFileDefaults() { g_key_file_unref(keys_); }

void KeyFileDefaults::load() {
    const fs::path real = followLinks(file_);
    std::error_code statusError;
    const auto status = fs::status(real, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return refuseToSave("the settings file " + file_.string() + " is not a file; settings will not be saved");
    }
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(real.c_str(), &contents, &length, &error)) {
        const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        g_error_free(error);
        if (missing) return;
        // Unreadable for another reason (permissions, I/O): leave it where it is, untouched.
        return refuseToSave("the settings file " + file_.string() + " cannot be opened; settings will not be saved");
    }
    const std::string text = withGroupLine(std::string(contents, length));
    g_free(contents);

    GKeyFile* parsed = g_key_file_new();
    const bool readable =
        g_key_file_load_from_data(parsed, text.data(), text.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    if (readable) adopt(parsed);
    g_key_file_unref(parsed);
    if (readable) return;

    const fs::path aside = real.string() + ".corrupt-" + timestamp();
    if (g_rename(real.c_str(), aside.c_str()) != 0) {
        return refuseToSave("the settings file " + file_.string() +
                            " could not be read nor moved aside; settings will not be saved");
    }
    report("the settings file " + file_.string() + " could not be read; it was kept as " + aside.string());
}

void KeyFileDefaults::adopt(GKeyFile* parsed) {
    g_autofree gchar* topComment = g_key_file_get_comment(parsed, nullptr, nullptr, nullptr);
    if (topComment != nullptr) g_key_file_set_comment(keys_, nullptr, nullptr, topComment, nullptr);
    gsize groupCount = 0;
    g_auto(GStrv) groups = g_key_file_get_groups(parsed, &groupCount);
    for (gsize g = 0; g < groupCount; ++g) {
        g_auto(GStrv) names = g_key_file_get_keys(parsed, groups[g], nullptr, nullptr);
        for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
            // Later lines win, as when a person appends a line to change a setting.
            removeEverywhere(*name);
            const char* home = homeGroupOf(*name, typeReadFrom(groups[g], *name));
            g_autofree gchar* value = g_key_file_get_value(parsed, groups[g], *name, nullptr);
            g_key_file_set_value(keys_, home, *name, value);
            g_autofree gchar* comment = g_key_file_get_comment(parsed, groups[g], *name, nullptr);
            if (comment != nullptr) g_key_file_set_comment(keys_, home, *name, comment, nullptr);
        }
    }
}

std::optional<platform::PropertyValue> KeyFileDefaults::objectForKey(std::string_view key) const {
    const std::string name(key);
    gsize groupCount = 0;
    g_auto(GStrv) groups = g_key_file_get_groups(keys_, &groupCount);
    for (gsize g = 0; g < groupCount; ++g) {
        if (g_key_file_has_key(keys_, groups[g], name.c_str(), nullptr))
            return read(keys_, groups[g], name.c_str(), typeReadFrom(groups[g], key));
    }
    return std::nullopt;
}

void KeyFileDefaults::setObject(std::string_view key, platform::PropertyValue value) {
    const std::string name(key);
    removeEverywhere(name);
    const char* group = homeGroupOf(key, typeOf(value));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) g_key_file_set_boolean(keys_, group, name.c_str(), v);
            else if constexpr (std::is_same_v<T, std::int64_t>) g_key_file_set_int64(keys_, group, name.c_str(), v);
            else if constexpr (std::is_same_v<T, double>) g_key_file_set_double(keys_, group, name.c_str(), v);
            else g_key_file_set_string(keys_, group, name.c_str(), v.c_str());
        },
        value);
    save();
}

void KeyFileDefaults::removeObject(std::string_view key) {
    removeEverywhere(std::string(key));
    save();
}

void KeyFileDefaults::removeEverywhere(const std::string& key) {
    gsize groupCount = 0;
    g_auto(GStrv) groups = g_key_file_get_groups(keys_, &groupCount);
    for (gsize g = 0; g < groupCount; ++g) {
        g_key_file_remove_key(keys_, groups[g], key.c_str(), nullptr);
        gsize left = 0;
        g_strfreev(g_key_file_get_keys(keys_, groups[g], &left, nullptr));
        if (left == 0) g_key_file_remove_group(keys_, groups[g], nullptr);
    }
}

void KeyFileDefaults::save() const {
    if (!writable_) return;
    const fs::path real = followLinks(file_);
    if (real == file_) g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
    // A file the user made keeps its permissions; a new one is the user's alone.
    struct stat existing {};
    const int mode = ::stat(real.c_str(), &existing) == 0 ? int(existing.st_mode & 07777) : 0600;
    gsize length = 0;
    g_autofree gchar* data = g_key_file_to_data(keys_, &length, nullptr);
    GError* error = nullptr;
    // Through a temporary file in the same folder, renamed over the old one.
    if (!g_file_set_contents_full(real.c_str(), data, static_cast<gssize>(length), G_FILE_SET_CONTENTS_CONSISTENT, mode,
                                  &error)) {
        const std::string problem = "the settings could not be saved: " + std::string(error->message);
        g_error_free(error);
        std::fprintf(stderr, "velmo: %s\n", problem.c_str());
        if (log_) log_(problem);
    }
}

void KeyFileDefaults::refuseToSave(const std::string& problem) {
    writable_ = false;
    report(problem);
}

void KeyFileDefaults::report(const std::string& problem) {
    std::fprintf(stderr, "velmo: %s\n", problem.c_str());
    loadProblem_ = problem;
}

} // namespace velmo::gtk
