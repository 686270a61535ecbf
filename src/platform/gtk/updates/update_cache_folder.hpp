#pragma once

#include <filesystem>

#include "updates/services.hpp"

namespace velmo::gtk {

// Downloaded packages live in one folder only the user can read, $XDG_CACHE_HOME/velmo/updates
// (~/.cache when the variable is unset). Files are written whole, through a temporary file, and
// readable by the user alone.
class UpdateCacheFolder final : public updates::PackageStore {
public:
    explicit UpdateCacheFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    static std::filesystem::path standardLocation(const std::filesystem::path& cacheHome);

    std::optional<std::filesystem::path> save(std::string_view fileName, const platform::Bytes& contents) override;
    void remove(std::string_view fileName) override;

private:
    // None unless the name is a plain file name that stays inside the folder.
    std::optional<std::filesystem::path> pathOf(std::string_view fileName) const;
    // Everything else in the folder: older packages and temporary files of interrupted writes.
    void removeAllBut(const std::filesystem::path& kept) const;

    std::filesystem::path folder_;
};

} // namespace velmo::gtk
