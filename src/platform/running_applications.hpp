#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::platform {

// A running application as it was when it was found; its state is asked afresh on each call.
class RunningApplication {
public:
    virtual ~RunningApplication() = default;
    virtual std::int32_t processIdentifier() const = 0;
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    virtual std::optional<std::filesystem::path> bundleLocation() const = 0;
    // When the process started, on a clock that orders the processes of this machine (a coarse one:
    // processes started together may share a value); none when the platform cannot tell.
    virtual std::optional<std::uint64_t> launchTime() const = 0;
    virtual bool isTerminated() const = 0;
    // Ends the process at once; false when it could not be ended. Never signals a process that only
    // reuses the identifier.
    virtual bool forceTerminate() = 0;
};

class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    // Every running copy with this identifier, this process included, in the platform's order.
    virtual std::vector<std::shared_ptr<RunningApplication>>
    runningApplicationsWithBundleIdentifier(std::string_view bundleIdentifier) const = 0;
    virtual std::shared_ptr<RunningApplication> runningApplicationWithProcessIdentifier(std::int64_t pid) const = 0;
};

} // namespace velmo::platform
