#pragma once

#include <glib.h>

#include "platform/gtk/runtime/glib_owner.hpp"

#include "platform/bundle.hpp"

namespace velmo::gtk {

// The relocatable bundle: the binary lives in <bundle>/bin, the resources in <bundle>/share/velmo,
// with the information values in Info.ini, images as <name>.png or <name>.svg and the pack folder.
class AppBundle final : public platform::Bundle {
public:
    explicit AppBundle(std::filesystem::path bundlePath);
    AppBundle(const AppBundle&) = delete;
    AppBundle& operator=(const AppBundle&) = delete;

    std::filesystem::path bundlePath() const override { return path_; }
    std::optional<std::string> bundleIdentifier() const override;
    std::optional<std::string> name() const override;
    std::optional<std::string> version() const override;
    std::optional<std::filesystem::path> resourcePath() const override { return resources_; }
    std::optional<platform::PropertyValue> objectForInfoDictionaryKey(std::string_view key) const override;
    std::optional<platform::Image> imageNamed(std::string_view name) const override;

private:
    std::filesystem::path path_;
    std::optional<std::filesystem::path> resources_;
    GlibOwner<GKeyFile, g_key_file_unref> info_;
};

// The running executable, <bundle>/bin/velmo, and the bundle around it.
std::filesystem::path runningExecutablePath();
std::filesystem::path runningBundlePath();

} // namespace velmo::gtk
