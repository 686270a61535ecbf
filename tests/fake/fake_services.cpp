/*
 * Answers for running applications, login items, the updater and the application object itself.
 * Lookups search a list that a test fills, while the requests the product makes are journalled and
 * leave their result in plain fields. Running the application calls its delegate straight through
 * the launch steps, so a delegate must be set before that.
 */
#include "fake/fake_services.hpp"

#include <algorithm>

namespace velmo::fake {

std::vector<std::shared_ptr<platform::RunningApplication>>
FakeRunningApplications::runningApplicationsWithBundleIdentifier(std::string_view bundleIdentifier) const {
    std::vector<std::shared_ptr<platform::RunningApplication>> found;
    // Terminated applications stay in the list but are no longer found. One without an identifier
    // never matches, since an empty optional equals no value.
    for (const auto& application : applications)
        if (!application->terminated && application->identifier == bundleIdentifier) found.push_back(application);
    return found;
}

std::shared_ptr<platform::RunningApplication>
FakeRunningApplications::runningApplicationWithProcessIdentifier(std::int64_t pid) const {
    const auto found = std::find_if(applications.begin(), applications.end(), [&](const auto& application) {
        // Compared as 64-bit numbers, so asking for 4294967297 does not find pid 1, as it would if
        // cut down to 32 bits.
        return !application->terminated && application->pid == pid;
    });
    return found == applications.end() ? nullptr : *found;
}

std::shared_ptr<FakeRunningApplication> FakeRunningApplications::add(std::int32_t pid,
                                                                     std::optional<std::string> bundleIdentifier,
                                                                     std::optional<std::filesystem::path> location) {
    // The list and the caller share the object, so what a test changes on it later shows in the
    // lookups.
    auto application = std::make_shared<FakeRunningApplication>(pid, std::move(bundleIdentifier), std::move(location));
    applications.push_back(application);
    return application;
}

std::optional<platform::Error> FakeLoginItemService::registerItem() {
    // Journalled ahead of the failure check, so a refused attempt is recorded too.
    journal_.record("loginItems.register");
    if (failure) return failure;
    currentStatus = statusAfterRegistering;
    return std::nullopt;
}

std::optional<platform::Error> FakeLoginItemService::unregisterItem() {
    journal_.record("loginItems.unregister");
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::notRegistered;
    return std::nullopt;
}

std::unique_ptr<platform::UpdaterController> FakeUpdaterFactory::makeStandardUpdaterController(bool startingUpdater) {
    journal_.record(std::string("updater.make ") + (startingUpdater ? "started" : "idle"));
    // The controller refers to the factory's settings instead of copying them, so the factory must
    // outlive it.
    return std::make_unique<FakeUpdaterController>(journal_, settings);
}

void FakeApplication::setActivationPolicy(platform::ActivationPolicy newPolicy) {
    policy = newPolicy;
    journal_.record("application.setActivationPolicy " + std::to_string(int(newPolicy)));
}

void FakeApplication::setDelegate(platform::ApplicationDelegate* newDelegate) {
    delegate = newDelegate;
    journal_.record(newDelegate ? "application.setDelegate" : "application.setDelegate none");
}

void FakeApplication::run() {
    journal_.record("application.run");
    launching = true;
    delegate->applicationWillFinishLaunching();
    launching = false;
    delegate->applicationDidFinishLaunching();
}

void FakeApplication::terminate() {
    // Only notes the request: the delegate is not told and the process goes on, so a test can look
    // at what follows.
    terminated = true;
    journal_.record("application.terminate");
}

void FakeApplication::activateIgnoringOtherApps(bool ignoring) {
    journal_.record(std::string("application.activate") + (ignoring ? " ignoringOtherApps" : ""));
}

} // namespace velmo::fake
