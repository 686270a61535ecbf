#pragma once

#include <gio/gio.h>

#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/copies/copy_names.hpp"
#include "platform/running_applications.hpp"

namespace velmo::gtk {

// Running copies, found on the session bus by the names they own (see SessionBusPresence). A
// copy is taken only when the bus itself reports the pid its name carries and that its owner is
// this user's: no other user's process is ever found, or signalled, as a copy. Every bus call is
// synchronous with a short timeout; without a session bus no copy is found.
class SessionBusRunningApplications final : public platform::RunningApplications {
public:
    // `bundleIdentifier` and `bundleLocation` are this copy's own (it cannot ask itself over the
    // bus while it waits for the answer). A pid that no copy owns is reported as a process
    // without bundle identifier while it runs.
    SessionBusRunningApplications(const SessionBusConnection& bus, std::string bundleIdentifier,
                                  std::filesystem::path bundleLocation);
    SessionBusRunningApplications(const SessionBusRunningApplications&) = delete;
    SessionBusRunningApplications& operator=(const SessionBusRunningApplications&) = delete;

    std::vector<std::shared_ptr<platform::RunningApplication>>
    runningApplicationsWithBundleIdentifier(std::string_view bundleIdentifier) const override;
    std::shared_ptr<platform::RunningApplication>
    runningApplicationWithProcessIdentifier(std::int64_t pid) const override;

private:
    // The copy that owns `busName`, when the bus confirms that its connection belongs to `pid` of
    // this user.
    std::shared_ptr<platform::RunningApplication> copyOwning(const CopyNames& names, const std::string& busName,
                                                             std::int64_t pid) const;
    std::optional<std::filesystem::path> bundleLocationOf(const CopyNames& names, const std::string& busName,
                                                          std::int32_t pid) const;
    GVariant* callBus(const char* destination, const char* path, const char* interfaceName, const char* method,
                      GVariant* arguments, const char* replyType) const;

    CopyNames names_;
    std::filesystem::path bundleLocation_;
    GDBusConnection* bus_;
};

} // namespace velmo::gtk
