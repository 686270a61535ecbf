#pragma once

#include "platform/gtk/copies/process_handle.hpp"
#include "platform/running_applications.hpp"

namespace velmo::gtk {

// A process as it was found; its process handle, opened then, answers for its state.
class FoundApplication final : public platform::RunningApplication {
public:
    FoundApplication(std::int32_t pid, std::optional<std::string> bundleIdentifier,
                     std::optional<std::filesystem::path> bundleLocation, std::unique_ptr<ProcessHandle> handle)
        : pid_(pid), bundleIdentifier_(std::move(bundleIdentifier)), bundleLocation_(std::move(bundleLocation)),
          handle_(std::move(handle)) {}

    std::int32_t processIdentifier() const override { return pid_; }
    std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
    std::optional<std::filesystem::path> bundleLocation() const override { return bundleLocation_; }
    // The start time the process was verified by when its handle was opened.
    std::optional<std::uint64_t> launchTime() const override {
        return handle_ ? std::optional(handle_->startTime()) : std::nullopt;
    }
    // Without a handle the process was gone, or replaced, by the time it was found.
    bool isTerminated() const override { return !handle_ || handle_->hasExited(); }
    bool forceTerminate() override { return handle_ && handle_->kill(); }

private:
    std::int32_t pid_;
    std::optional<std::string> bundleIdentifier_;
    std::optional<std::filesystem::path> bundleLocation_;
    std::unique_ptr<ProcessHandle> handle_;
};

} // namespace velmo::gtk
