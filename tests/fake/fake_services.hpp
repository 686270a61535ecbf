/*
 * Fakes for the application and the services around it, whose public fields are both the controls
 * a test sets and the record it reads back. The login item, updater and application fakes write to
 * a journal held by reference, which must outlive them; the running applications keep their traces
 * in their own fields. Update settings live in the factory, and controllers only point to them.
 * The application forwards launch, reopening and named actions to its delegate through a plain
 * pointer, so setDelegate has to come before any of these.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "fake/journal.hpp"
#include "platform/application.hpp"
#include "platform/login_items.hpp"
#include "platform/running_applications.hpp"
#include "platform/updater.hpp"

namespace velmo::fake {

// One entry in the list of running applications. What identifies it is fixed when it is made,
// while its launch time and terminated flag stay open for a test to change.
class FakeRunningApplication final : public platform::RunningApplication {
public:
    FakeRunningApplication(std::int32_t pid, std::optional<std::string> bundleIdentifier,
                           std::optional<std::filesystem::path> location)
        : pid(pid), identifier(std::move(bundleIdentifier)), location(std::move(location)) {}

    std::int32_t processIdentifier() const override { return pid; }
    std::optional<std::string> bundleIdentifier() const override { return identifier; }
    std::optional<std::filesystem::path> bundleLocation() const override { return location; }
    std::optional<std::uint64_t> launchTime() const override { return launchedAt; }
    bool isTerminated() const override { return terminated; }
    // Takes effect at once and reports success, even on an application already terminated. The
    // count lets a test tell one attempt from two, which the flag alone would not show.
    bool forceTerminate() override {
        ++forceTerminations;
        terminated = true;
        return true;
    }

    const std::int32_t pid;
    const std::optional<std::string> identifier;
    const std::optional<std::filesystem::path> location;
    // Holds a value from the start, namely 0; reset it to have launchTime return nothing.
    std::optional<std::uint64_t> launchedAt = 0;
    bool terminated = false;
    int forceTerminations = 0;
};

class FakeRunningApplications final : public platform::RunningApplications {
public:
    std::vector<std::shared_ptr<platform::RunningApplication>>
    runningApplicationsWithBundleIdentifier(std::string_view bundleIdentifier) const override;
    std::shared_ptr<platform::RunningApplication>
    runningApplicationWithProcessIdentifier(std::int64_t pid) const override;

    // Does not check for a pid already in use. With two live entries of the same pid the lookup
    // returns the one added first; once that one is terminated, it returns the second, which lets
    // a test play a reused pid.
    std::shared_ptr<FakeRunningApplication> add(std::int32_t pid, std::optional<std::string> bundleIdentifier,
                                                std::optional<std::filesystem::path> location);
    // Shared with whatever the lookups return, so an application the product terminates is marked
    // here as well.
    std::vector<std::shared_ptr<FakeRunningApplication>> applications;
};

// The login item: a status, and for each call the result and the status it leaves behind.
class FakeLoginItemService final : public platform::LoginItemService {
public:
    explicit FakeLoginItemService(Journal& journal) : journal_(journal) {}

    platform::LoginItemStatus status() const override { return currentStatus; }
    std::optional<platform::Error> registerItem() override;
    std::optional<platform::Error> unregisterItem() override;
    // Leaves the status alone; a test that wants the user to change it there sets currentStatus
    // itself.
    void openSystemSettingsLoginItems() override { journal_.record("loginItems.openSystemSettings"); }

    platform::LoginItemStatus currentStatus = platform::LoginItemStatus::notRegistered;
    // What a successful register leaves: enabled, or awaiting approval.
    platform::LoginItemStatus statusAfterRegistering = platform::LoginItemStatus::enabled;
    std::optional<platform::Error> failure; // when set, both calls fail with it and change nothing

private:
    Journal& journal_;
};

// Two switches held in memory. Setting them is not journalled, so a test checks the fields
// instead.
class FakeUpdater final : public platform::Updater {
public:
    bool automaticallyChecksForUpdates() const override { return checks; }
    void setAutomaticallyChecksForUpdates(bool value) override { checks = value; }
    bool automaticallyDownloadsUpdates() const override { return downloads; }
    void setAutomaticallyDownloadsUpdates(bool value) override { downloads = value; }
    bool checks = true;
    bool downloads = false;
};

class FakeUpdaterController final : public platform::UpdaterController {
public:
    FakeUpdaterController(Journal& journal, FakeUpdater& updater) : journal_(journal), updater_(updater) {}
    platform::Updater& updater() override { return updater_; }
    // Only journalled: no check takes place, and the automatic-check switch has no say in it.
    void checkForUpdates() override { journal_.record("updater.checkForUpdates"); }

private:
    Journal& journal_;
    FakeUpdater& updater_;
};

// Every controller made shares one set of settings, as the real framework's stored settings are.
class FakeUpdaterFactory final : public platform::UpdaterFactory {
public:
    explicit FakeUpdaterFactory(Journal& journal) : journal_(journal) {}
    std::unique_ptr<platform::UpdaterController> makeStandardUpdaterController(bool startingUpdater) override;
    FakeUpdater settings;

private:
    Journal& journal_;
};

// run() goes through launch (will finish, did finish) and returns: the test then drives the loop.
class FakeApplication final : public platform::Application {
public:
    explicit FakeApplication(Journal& journal) : journal_(journal) {}

    void setActivationPolicy(platform::ActivationPolicy policy) override;
    void setDelegate(platform::ApplicationDelegate* newDelegate) override;
    void run() override;
    void terminate() override;
    void activateIgnoringOtherApps(bool ignoring) override;
    // Both conditions matter: run clears the launching flag before applicationDidFinishLaunching,
    // so a login launch is reported only during applicationWillFinishLaunching and an answer
    // needed later must be kept from there.
    bool launchedAtLogin() const override { return launching && launchedAsLoginItem; }
    // The field states the opposite, so its default of false means that controls do reach this
    // copy.
    bool controlsReachThisCopy() const override { return !controlsElsewhere; }

    // The user opens the running application again.
    bool reopen() { return delegate->applicationShouldHandleReopen(false); }
    // A launcher asks for one of the application's commands by name.
    bool performAction(std::string_view action) { return delegate->applicationPerformAction(action); }
    // Goes to the delegate's two-argument form, so a command with a parameter takes another route
    // than one without.
    bool performAction(std::string_view action, std::string_view parameter) {
        return delegate->applicationPerformAction(action, parameter);
    }

    bool launchedAsLoginItem = false;
    bool controlsElsewhere = false;
    // Empty until the product sets a policy, which tells "never set" apart from each real policy.
    std::optional<platform::ActivationPolicy> policy;
    // Not owned: the delegate has to stay alive for as long as calls are forwarded to it.
    platform::ApplicationDelegate* delegate = nullptr;
    bool terminated = false;

private:
    Journal& journal_;
    bool launching = false;
};

} // namespace velmo::fake
