/*
 * Looks up bundle entries, turns virtual time into wall time, and creates and removes the
 * temporary folders.
 */
#include "fake/fake_system.hpp"

#include <atomic>
#include <unistd.h>

namespace velmo::fake {
namespace {

std::filesystem::path uniqueTemporaryFolder() {
    // The counter keeps folders apart within a process, the pid between processes running at once.
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("velmo-fake-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same pid may have left a folder of this name, and its logs would
    // show up in this run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

std::optional<platform::PropertyValue> FakeBundle::objectForInfoDictionaryKey(std::string_view key) const {
    const auto found = info.find(key);
    if (found == info.end()) return std::nullopt;
    return found->second;
}

std::optional<platform::Image> FakeBundle::imageNamed(std::string_view name) const {
    const auto found = images.find(name);
    if (found == images.end()) return std::nullopt;
    return platform::Image{std::string(name), found->second, {}};
}

std::chrono::system_clock::time_point FakeClock::now() const {
    // Fractions of a second survive: 1.5 virtual seconds after a start of 05:29:00 is 05:29:01.5.
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(runLoop_.now()));
}

FakeUserFolders::FakeUserFolders() : root(uniqueTemporaryFolder()), logs(root / "state") {
    std::filesystem::create_directories(logs);
}

FakeUserFolders::~FakeUserFolders() {
    // Takes a failed removal as a code instead of an exception, which would end the process on
    // leaving a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace velmo::fake
