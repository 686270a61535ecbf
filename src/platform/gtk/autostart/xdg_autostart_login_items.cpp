/*
 * Keeps the login item's whole state in one desktop entry file, with nothing cached in the object.
 * registerItem writes the entry from scratch, unregisterItem deletes it, and status reads it
 * afresh, so changes made by the desktop or the user show at the next query.
 */
#include "platform/gtk/autostart/xdg_autostart_login_items.hpp"

#include <cerrno>

#include <glib.h>
#include <glib/gstdio.h>

#include "platform/app_identity.hpp"
#include "platform/gtk/autostart/xdg_autostart_entry.hpp"

namespace velmo::gtk {
namespace {

constexpr const char* entryGroup = G_KEY_FILE_DESKTOP_GROUP;
// Says what the entry does in a desktop's startup settings; the icon is the installed application icon.
constexpr const char* entryComment = "Starts the live wallpaper when you log in";

platform::Error fileError(int code, const std::string& what, const std::filesystem::path& file) {
    return platform::Error{std::nullopt, what + " " + file.string() + ": " + g_strerror(code)};
}

// A missing or malformed key reads as false, so an entry without the key does not count as hidden.
bool readsTrue(GKeyFile* file, const char* key) { return g_key_file_get_boolean(file, entryGroup, key, nullptr); }

// GLib returns FALSE both for a stored false and for a key it cannot read; only the error tells
// them apart. Without that check, an entry that lacks the key would count as switched off.
bool readsFalse(GKeyFile* file, const char* key) {
    g_autoptr(GError) error = nullptr;
    const bool value = g_key_file_get_boolean(file, entryGroup, key, &error);
    return !error && !value;
}

} // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(std::filesystem::path executable, std::string displayName,
                                               std::filesystem::path autostartFolder)
    : executable_(std::move(executable)), displayName_(std::move(displayName)),
      entryFile_(std::move(autostartFolder) / (std::string(identity::bundleIdentifier) + ".desktop")) {}

platform::LoginItemStatus XdgAutostartLoginItems::status() const {
    g_autoptr(GKeyFile) file = g_key_file_new();
    if (!g_key_file_load_from_file(file, entryFile_.c_str(), G_KEY_FILE_NONE, nullptr))
        return platform::LoginItemStatus::notRegistered;
    g_autofree gchar* exec = g_key_file_get_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    // The paths are compared as written, without resolving symbolic links. A line that yields no
    // program never matches.
    const bool startsThis = exec && execLineProgram(exec) == executable_;
    const bool switchedOff =
        readsTrue(file, G_KEY_FILE_DESKTOP_KEY_HIDDEN) || readsFalse(file, "X-GNOME-Autostart-enabled");
    return startsThis && !switchedOff ? platform::LoginItemStatus::enabled : platform::LoginItemStatus::notRegistered;
}

std::optional<platform::Error> XdgAutostartLoginItems::registerItem() {
    const auto folder = entryFile_.parent_path();
    // An existing folder is a success. Folders created here are open to this user alone.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return fileError(errno, "Cannot create", folder);

    // Starting from an empty key file drops whatever an earlier entry held, such as Hidden=true,
    // so registering also switches a disabled item on again.
    g_autoptr(GKeyFile) file = g_key_file_new();
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_TYPE, G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_NAME, displayName_.c_str());
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_COMMENT, entryComment);
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_ICON, identity::bundleIdentifier);
    // The key file adds its own escaping for backslashes on top of the Exec quoting;
    // g_key_file_get_string in status() removes it before execLineProgram parses the line.
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, autostartExecLine(executable_).c_str());
    // Once the package is removed, the desktop skips the entry instead of running a missing program.
    g_key_file_set_string(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, executable_.c_str());
    // Hides the entry from application menus; it does not keep it from starting at login.
    g_key_file_set_boolean(file, entryGroup, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, TRUE);
    g_key_file_set_boolean(file, entryGroup, "X-GNOME-Autostart-enabled", TRUE);
    gsize length = 0;
    g_autofree gchar* contents = g_key_file_to_data(file, &length, nullptr);

    g_autoptr(GError) error = nullptr;
    // The contents go to a temporary file that is then renamed over the entry, so a failed write
    // leaves the earlier entry in place.
    if (!g_file_set_contents(entryFile_.c_str(), contents, static_cast<gssize>(length), &error))
        return platform::Error{std::nullopt, error->message};
    return std::nullopt;
}

std::optional<platform::Error> XdgAutostartLoginItems::unregisterItem() {
    // An entry that is already gone is the wanted result, so unregistering twice succeeds.
    if (g_remove(entryFile_.c_str()) != 0 && errno != ENOENT) return fileError(errno, "Cannot remove", entryFile_);
    return std::nullopt;
}

} // namespace velmo::gtk
