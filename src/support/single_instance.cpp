#include "app/wallpaper_app.hpp"
#include "platform/app_identity.hpp"
#include "support/log.hpp"

namespace velmo {
namespace {

constexpr double forceQuitDelay = 1.5;
constexpr const char* pidKey = "pid";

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

void WallpaperApp::quitOtherCopies() {
    const auto identifier = platform_.bundle.bundleIdentifier();
    if (!identifier) return;
    const std::int32_t ownPid = platform_.processInfo.processIdentifier();

    std::vector<std::shared_ptr<platform::RunningApplication>> others;
    for (auto& copy : platform_.runningApplications.runningApplicationsWithBundleIdentifier(*identifier))
        if (copy->processIdentifier() != ownPid) others.push_back(std::move(copy));
    if (others.empty()) return;

    log("closing " + std::to_string(others.size()) + " other running copies: " + describeCopies(others));
    platform_.distributedNotifications.postNotification(
        quitNote(), identifier, {{pidKey, platform::PropertyValue{std::int64_t{ownPid}}}}, true);
    platform_.runLoop.runAfter(forceQuitDelay, [others] {
        for (const auto& copy : others)
            if (!copy->isTerminated()) copy->forceTerminate();
    });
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

    log("a newer copy started (" + std::to_string(*pid) + "); quitting");
    platform_.application.terminate();
}

void WallpaperApp::observeNewerCopies() {
    platform_.distributedNotifications.addObserver(
        quitNote(), platform_.bundle.bundleIdentifier(), platform::SuspensionBehavior::deliverImmediately,
        [this](const platform::Notification& notification) { newerCopyStarted(notification); });
}

} // namespace velmo
