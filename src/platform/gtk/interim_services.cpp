/*
 * Gives the product working objects for services that have no desktop implementation here, each
 * answering from memory or with a fixed result. What the user should learn goes to stderr. The
 * running copy and the updater settings are each a single object that the answers share.
 */
#include "platform/gtk/interim_services.hpp"

#include <unistd.h>

#include <cstdio>

namespace velmo::gtk {
namespace {

class NoButtonStatusItem final : public platform::StatusItem {
public:
    // Callers get null and must cope with an item that has no button.
    platform::StatusBarButton* button() override { return nullptr; }
    // The menu is held until another replaces it, though nothing here opens it.
    void setMenu(std::shared_ptr<platform::Menu> menu) override { menu_ = std::move(menu); }

private:
    std::shared_ptr<platform::Menu> menu_;
};

class ThisProcess final : public platform::RunningApplication {
public:
    ThisProcess(std::optional<std::string> identifier, std::filesystem::path location)
        : identifier_(std::move(identifier)), location_(std::move(location)) {}
    std::int32_t processIdentifier() const override { return std::int32_t(getpid()); }
    std::optional<std::string> bundleIdentifier() const override { return identifier_; }
    std::optional<std::filesystem::path> bundleLocation() const override { return location_; }
    // The object describes the process that is asking, so it is running whenever this is called.
    bool isTerminated() const override { return false; }
    bool forceTerminate() override { return false; } // never ends itself this way

private:
    std::optional<std::string> identifier_;
    std::filesystem::path location_;
};

class QuietUpdaterController final : public platform::UpdaterController {
public:
    // Only a reference is kept, so the settings must outlive the controller.
    explicit QuietUpdaterController(platform::Updater& settings) : settings_(settings) {}
    platform::Updater& updater() override { return settings_; }
    void checkForUpdates() override { std::fprintf(stderr, "velmo: checking for updates is not available yet\n"); }

private:
    platform::Updater& settings_;
};

} // namespace

std::unique_ptr<platform::StatusItem> InvisibleStatusBar::statusItemWithLength(double) {
    return std::make_unique<NoButtonStatusItem>();
}

// Returns at once without waiting for anyone, so a caller cannot take the answer as the user's
// consent.
platform::AlertOutcome ConsoleAlerts::runModal(const platform::Alert& alert) {
    std::fprintf(stderr, "velmo: %s\n", alert.messageText.c_str());
    if (!alert.informativeText.empty()) std::fprintf(stderr, "velmo: %s\n", alert.informativeText.c_str());
    return platform::AlertOutcome{platform::alertFirstButtonReturn, false};
}

OwnProcessOnly::OwnProcessOnly(std::optional<std::string> bundleIdentifier, std::filesystem::path bundleLocation)
    : self_(std::make_shared<ThisProcess>(std::move(bundleIdentifier), std::move(bundleLocation))) {}

std::vector<std::shared_ptr<platform::RunningApplication>> OwnProcessOnly::runningApplicationsWithBundleIdentifier(
    std::string_view bundleIdentifier) const {
    // An absent identifier differs from every string, even an empty one, so a process without an
    // identifier is never found by one.
    if (self_->bundleIdentifier() != bundleIdentifier) return {};
    return {self_};
}

std::shared_ptr<platform::RunningApplication> OwnProcessOnly::runningApplicationWithProcessIdentifier(
    std::int64_t pid) const {
    // The comparison is made in 64 bits: with own pid 100, a request for 4294967396 (2^32 + 100)
    // does not match, as it would if cut to 32 bits.
    return pid == self_->processIdentifier() ? self_ : nullptr;
}

// Registration always fails with this error, in keeping with a status that stays notRegistered.
std::optional<platform::Error> UnavailableLoginItems::registerItem() {
    return platform::Error{"VelmoLoginItemErrorDomain", 1, "Opening at login is not available yet."};
}

// All controllers share settings_, so a change through one shows in the others, and none may
// outlive this factory.
std::unique_ptr<platform::UpdaterController> InMemoryUpdaters::makeStandardUpdaterController(bool) {
    return std::make_unique<QuietUpdaterController>(settings_);
}

} // namespace velmo::gtk
