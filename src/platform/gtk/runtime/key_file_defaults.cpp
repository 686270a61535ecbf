#include "platform/gtk/runtime/key_file_defaults.hpp"

#include <glib/gstdio.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/app_identity.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

constexpr const char* booleanGroup = "Boolean";
constexpr const char* integerGroup = "Integer";
constexpr const char* realGroup = "Real";
constexpr const char* textGroup = "Text";
constexpr std::array valueGroups{booleanGroup, integerGroup, realGroup, textGroup};

const char* groupOf(const platform::PropertyValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return booleanGroup;
            else if constexpr (std::is_same_v<T, std::int64_t>) return integerGroup;
            else if constexpr (std::is_same_v<T, double>) return realGroup;
            else return textGroup;
        },
        value);
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// A typed read; none when the stored text does not parse as the group's type.
std::optional<platform::PropertyValue> read(GKeyFile* keys, const char* group, const char* key) {
    GError* error = nullptr;
    std::optional<platform::PropertyValue> value;
    if (group == booleanGroup) {
        const gboolean flag = g_key_file_get_boolean(keys, group, key, &error);
        if (!error) value = bool(flag);
    } else if (group == integerGroup) {
        const gint64 number = g_key_file_get_int64(keys, group, key, &error);
        if (!error) value = std::int64_t(number);
    } else if (group == realGroup) {
        const gdouble number = g_key_file_get_double(keys, group, key, &error);
        if (!error) value = double(number);
    } else {
        gchar* text = g_key_file_get_string(keys, group, key, &error);
        if (!error) value = std::string(text);
        g_free(text);
    }
    if (error) g_error_free(error);
    return value;
}

} // namespace

fs::path defaultsFile() {
    const char* config = g_getenv("XDG_CONFIG_HOME");
    const fs::path base =
        config && g_path_is_absolute(config) ? fs::path(config) : fs::path(g_get_home_dir()) / ".config";
    return base / identity::folderName / "defaults.ini";
}

KeyFileDefaults::KeyFileDefaults(fs::path file) : file_(std::move(file)), keys_(g_key_file_new()) { load(); }

KeyFileDefaults::~KeyFileDefaults() { g_key_file_unref(keys_); }

void KeyFileDefaults::load() {
    std::error_code statusError;
    const auto status = fs::status(file_, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::fprintf(stderr, "velmo: %s is not a file; settings will not be saved\n", file_.c_str());
        writable_ = false;
        return;
    }
    GError* error = nullptr;
    if (g_key_file_load_from_file(keys_, file_.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error)) return;
    const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    const bool malformed = error->domain == G_KEY_FILE_ERROR;
    g_error_free(error);
    if (missing) return;
    if (!malformed) {
        // Unreadable for another reason (permissions, I/O): leave it where it is, untouched.
        std::fprintf(stderr, "velmo: %s cannot be read; settings will not be saved\n", file_.c_str());
        writable_ = false;
        return;
    }

    const fs::path aside = file_.string() + ".corrupt-" + timestamp();
    if (g_rename(file_.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "velmo: %s cannot be moved aside; settings will not be saved\n", file_.c_str());
        writable_ = false;
        return;
    }
    std::fprintf(stderr, "velmo: %s could not be read; kept as %s\n", file_.c_str(), aside.c_str());
}

std::optional<platform::PropertyValue> KeyFileDefaults::objectForKey(std::string_view key) const {
    const std::string name(key);
    for (const char* group : valueGroups)
        if (g_key_file_has_key(keys_, group, name.c_str(), nullptr)) return read(keys_, group, name.c_str());
    return std::nullopt;
}

void KeyFileDefaults::setObject(std::string_view key, platform::PropertyValue value) {
    const std::string name(key);
    removeEverywhere(name);
    const char* group = groupOf(value);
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
    for (const char* group : valueGroups) {
        g_key_file_remove_key(keys_, group, key.c_str(), nullptr);
        gsize left = 0;
        g_strfreev(g_key_file_get_keys(keys_, group, &left, nullptr));
        if (left == 0) g_key_file_remove_group(keys_, group, nullptr);
    }
}

void KeyFileDefaults::save() const {
    if (!writable_) return;
    g_mkdir_with_parents(file_.parent_path().c_str(), 0700);
    GError* error = nullptr;
    // g_key_file_save_to_file writes through g_file_set_contents: a temporary file renamed over.
    if (!g_key_file_save_to_file(keys_, file_.c_str(), &error)) {
        std::fprintf(stderr, "velmo: cannot save settings: %s\n", error->message);
        g_error_free(error);
    }
}

} // namespace velmo::gtk
