#pragma once

// Stand-ins for the services whose desktop implementations are still to come (tray, alerts,
// session-bus notifications, running copies, autostart, updates, power sources). Each does the
// least that lets the wallpaper run; none of them talks to anything outside the process.

#include "platform/alert.hpp"
#include "platform/login_items.hpp"
#include "platform/notifications.hpp"
#include "platform/power_sources.hpp"
#include "platform/running_applications.hpp"
#include "platform/status_bar.hpp"
#include "platform/updater.hpp"

namespace velmo::gtk {

// A status bar whose items show nothing.
class InvisibleStatusBar final : public platform::StatusBar {
public:
    std::unique_ptr<platform::StatusItem> statusItemWithLength(double length) override;
};

// Prints the alert to stderr and answers with its default button.
class ConsoleAlerts final : public platform::AlertPresenter {
public:
    platform::AlertOutcome runModal(const platform::Alert& alert) override;
};

// Posts go nowhere and nothing arrives.
class SilentDistributedCenter final : public platform::DistributedNotificationCenter {
public:
    void addObserver(std::string, std::optional<std::string>, platform::SuspensionBehavior,
                     platform::NotificationHandler) override {}
    void postNotification(const std::string&, const std::optional<std::string>&, const platform::UserInfo&,
                          bool) override {}
};

// Knows only this process.
class OwnProcessOnly final : public platform::RunningApplications {
public:
    OwnProcessOnly(std::optional<std::string> bundleIdentifier, std::filesystem::path bundleLocation);
    std::vector<std::shared_ptr<platform::RunningApplication>> runningApplicationsWithBundleIdentifier(
        std::string_view bundleIdentifier) const override;
    std::shared_ptr<platform::RunningApplication> runningApplicationWithProcessIdentifier(std::int64_t pid) const override;

private:
    std::shared_ptr<platform::RunningApplication> self_;
};

// Never registered; registering reports that the service is not available yet.
class UnavailableLoginItems final : public platform::LoginItemService {
public:
    platform::LoginItemStatus status() const override { return platform::LoginItemStatus::notRegistered; }
    std::optional<platform::Error> registerItem() override;
    std::optional<platform::Error> unregisterItem() override { return std::nullopt; }
    void openSystemSettingsLoginItems() override {}
};

// Two settings kept in memory; checking finds nothing.
class InMemoryUpdaters final : public platform::UpdaterFactory {
public:
    std::unique_ptr<platform::UpdaterController> makeStandardUpdaterController(bool startingUpdater) override;

private:
    class Settings final : public platform::Updater {
    public:
        bool automaticallyChecksForUpdates() const override { return checks_; }
        void setAutomaticallyChecksForUpdates(bool checks) override { checks_ = checks; }
        bool automaticallyDownloadsUpdates() const override { return downloads_; }
        void setAutomaticallyDownloadsUpdates(bool downloads) override { downloads_ = downloads; }

    private:
        bool checks_ = true;
        bool downloads_ = false;
    };
    Settings settings_;
};

// Mains power, always.
class MainsPowerOnly final : public platform::PowerSources {
public:
    std::optional<std::string> providingPowerSourceType() const override { return std::string(platform::acPowerType); }
};

} // namespace velmo::gtk
