/*
 * Finds the bundle around the running executable and serves its information values and images. The
 * constructor settles the resource folder and loads Info.ini once; identifier, name and version
 * then all go through the same key lookup. Without a resource folder the object still works, and
 * its lookups come back empty.
 */
#include "platform/gtk/runtime/app_bundle.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/app_identity.hpp"

#include <array>
#include <system_error>

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

constexpr const char* infoGroup = "Bundle";
// The info file names its values as the bundles of other desktops do.
constexpr const char* identifierKey = "CFBundleIdentifier";
constexpr const char* nameKey = "CFBundleDisplayName";
constexpr const char* versionKey = "CFBundleShortVersionString";

// None when the folder is missing or cannot be examined; the error code keeps either case from
// throwing.
std::optional<fs::path> resourceFolder(const fs::path& bundle) {
    std::error_code error;
    fs::path folder = bundle / "share" / identity::folderName;
    if (fs::is_directory(folder, error)) return folder;
    return std::nullopt;
}

} // namespace

fs::path runningExecutablePath() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Without /proc, the executable as it would be in a bundle in the working folder stands in.
    if (error) return fs::current_path(error) / "bin" / identity::executableName;
    return executable;
}

// Drops the file name and then its folder: /opt/velmo/bin/velmo gives /opt/velmo.
fs::path runningBundlePath() { return runningExecutablePath().parent_path().parent_path(); }

// resources_ is worked out from path_, so path_ has to stay declared before it.
AppBundle::AppBundle(fs::path bundlePath)
    : path_(std::move(bundlePath)), resources_(resourceFolder(path_)), info_(g_key_file_new()) {
    if (resources_)
        g_key_file_load_from_file(info_.get(), (*resources_ / "Info.ini").c_str(), G_KEY_FILE_NONE, nullptr);
}

std::optional<std::string> AppBundle::bundleIdentifier() const {
    return platform::textValue(objectForInfoDictionaryKey(identifierKey));
}

std::optional<std::string> AppBundle::name() const { return platform::textValue(objectForInfoDictionaryKey(nameKey)); }

std::optional<std::string> AppBundle::version() const {
    return platform::textValue(objectForInfoDictionaryKey(versionKey));
}

std::optional<platform::PropertyValue> AppBundle::objectForInfoDictionaryKey(std::string_view key) const {
    // The key is copied into a std::string because GLib needs a terminating null, which a
    // string_view does not promise. The returned text is a new allocation that g_autofree releases
    // on both ways out.
    g_autofree gchar* value = g_key_file_get_string(info_.get(), infoGroup, std::string(key).c_str(), nullptr);
    if (!value) return std::nullopt;
    return platform::PropertyValue{std::string(value)};
}

std::optional<platform::Image> AppBundle::imageNamed(std::string_view name) const {
    if (!resources_) return std::nullopt;
    // The order is the preference: where both files exist, the PNG is used.
    for (const char* extension : std::array{".png", ".svg"}) {
        const fs::path file = *resources_ / (std::string(name) + extension);
        int width = 0, height = 0;
        // Reads the size without decoding the whole image. A missing file or a format gdk-pixbuf
        // does not recognise gives null, and the next extension is tried.
        if (gdk_pixbuf_get_file_info(file.c_str(), &width, &height))
            return platform::Image{std::string(name), file, {double(width), double(height)}};
    }
    return std::nullopt;
}

} // namespace velmo::gtk
