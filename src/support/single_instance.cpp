#include <limits>

#include "app/wallpaper_app.hpp"
#include "platform/app_identity.hpp"
#include "support/log.hpp"

namespace velmo {
namespace {

constexpr double forceQuitDelay = 1.5;
constexpr const char* pidKey = "pid";

// Copies that start together each see the others at a different moment of their launch. Only the
// order of their starts is the same for all of them, so the last to start is the one that stays:
// a copy asks only earlier ones to quit, quits only for later ones, and gives way at once to a later
// one it finds already running (that one may have looked for copies before this one could be found).
// Copies are ordered by when they started, the lower pid first where the clock cannot tell them
// apart; one whose start is unknown counts as started at the clock's origin.
using LaunchOrder = std::pair<std::uint64_t, std::int32_t>;

LaunchOrder launchOrder(const platform::RunningApplication& copy) {
    return {copy.launchTime().value_or(0), copy.processIdentifier()};
}

// Unable to find itself, this copy takes itself for the latest.
LaunchOrder ownLaunchOrder(const platform::Platform& platform) {
    const std::int32_t ownPid = platform.processInfo.processIdentifier();
    const auto self = platform.runningApplications.runningApplicationWithProcessIdentifier(ownPid);
    return self ? launchOrder(*self) : LaunchOrder{std::numeric_limits<std::uint64_t>::max(), ownPid};
}

void giveWayTo(std::int64_t newerPid, platform::Application& application) {
    log("a newer copy started (" + std::to_string(newerPid) + "); quitting");
    application.terminate();
}

std::string describeCopies(const std::vector<std::shared_ptr<platform::RunningApplication>>& copies) {
    std::string text;
    for (const auto& copy : copies) {
        if (!text.empty()) text += ", ";
        const auto location = copy->bundleLocation();
        text += std::to_string(copy->processIdentifier()) + " " + (location ? location->string() : "?");
    }
    return text;
}

} // namespace

const std::string& WallpaperApp::quitNote() {
    static const std::string name = std::string(identity::bundleIdentifier) + ".newer-copy";
    return name;
}

bool WallpaperApp::quitOtherCopies() {
    const auto identifier = platform_.bundle.bundleIdentifier();
    if (!identifier) return true;
    const std::int32_t ownPid = platform_.processInfo.processIdentifier();

    const LaunchOrder own = ownLaunchOrder(platform_);
    std::vector<std::shared_ptr<platform::RunningApplication>> others;
    std::shared_ptr<platform::RunningApplication> latest;
    for (auto& copy : platform_.runningApplications.runningApplicationsWithBundleIdentifier(*identifier)) {
        if (copy->processIdentifier() == ownPid) continue;
        if (launchOrder(*copy) < own) others.push_back(std::move(copy));
        else if (!latest || launchOrder(*latest) < launchOrder(*copy)) latest = std::move(copy);
    }
    if (latest) {
        giveWayTo(latest->processIdentifier(), platform_.application);
        return false;
    }
    if (others.empty()) return true;

    log("closing " + std::to_string(others.size()) + " other running copies: " + describeCopies(others));
    platform_.distributedNotifications.postNotification(
        quitNote(), identifier, {{pidKey, platform::PropertyValue{std::int64_t{ownPid}}}}, true);
    platform_.runLoop.runAfter(forceQuitDelay, [others] {
        for (const auto& copy : others)
            if (!copy->isTerminated()) copy->forceTerminate();
    });
    return true;
}

void WallpaperApp::newerCopyStarted(const platform::Notification& notification) {
    if (!notification.userInfo) return;
    const auto entry = notification.userInfo->find(pidKey);
    if (entry == notification.userInfo->end()) return;
    const auto pid = platform::integerValue(entry->second);
    if (!pid || *pid == std::int64_t{platform_.processInfo.processIdentifier()}) return;
    // Where the transport knows who posted, only the copy named in the notification may post it.
    if (notification.senderProcessIdentifier && *notification.senderProcessIdentifier != *pid) return;

    const auto sender = platform_.runningApplications.runningApplicationWithProcessIdentifier(*pid);
    if (!sender || sender->bundleIdentifier() != platform_.bundle.bundleIdentifier()) return;
    if (launchOrder(*sender) < ownLaunchOrder(platform_)) return;

    giveWayTo(*pid, platform_.application);
}

void WallpaperApp::observeNewerCopies() {
    platform_.distributedNotifications.addObserver(
        quitNote(), platform_.bundle.bundleIdentifier(), platform::SuspensionBehavior::deliverImmediately,
        [this](const platform::Notification& notification) { newerCopyStarted(notification); });
}

} // namespace velmo
