#pragma once

#include <glib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace velmo::gtk::testing {

// Serves the default main context until the condition holds or the time is up; returns the condition.
inline bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    return condition();
}

// Serves the default main context for a while.
inline void spinFor(std::chrono::milliseconds span) {
    spinUntil([] { return false; }, span);
}

// A fresh folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmo-backend-XXXXXX").string();
        path_ = g_mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace velmo::gtk::testing
