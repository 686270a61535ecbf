/*
 * Finds running copies by listing the names on the session bus and parsing the pid out of each.
 * Every candidate goes through copyOwning(), which first opens a handle on the process, then has
 * the bus confirm the owner, and last looks up the bundle location. The order matters: the handle
 * pins the process, so the later answers cannot be attributed to another one that reused the pid.
 * A lookup by pid takes the same path and falls back to a plain process without identifier.
 */
#include "platform/gtk/copies/session_bus_running_applications.hpp"

#include <limits>

#include <unistd.h>

#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/copies/found_application.hpp"

namespace velmo::gtk {
namespace {

// Pids are parsed as 64-bit but handled as 32-bit. Without the upper bound, 2147483648 would
// become negative when narrowed.
bool isProcessIdentifier(std::int64_t pid) { return pid > 0 && pid <= std::numeric_limits<std::int32_t>::max(); }

// The process as it is now, held before anything else is asked about it.
std::unique_ptr<ProcessHandle> openProcess(std::int32_t pid) {
    // ProcessHandle::open() reads the start time again once the pidfd exists. If the pid changed
    // hands in between, the two values differ and there is no handle.
    const auto startTime = processStartTime(pid);
    return startTime ? ProcessHandle::open(pid, *startTime) : nullptr;
}

} // namespace

SessionBusRunningApplications::SessionBusRunningApplications(const SessionBusConnection& bus,
                                                             std::string bundleIdentifier,
                                                             std::filesystem::path bundleLocation)
    : names_(std::move(bundleIdentifier)), bundleLocation_(std::move(bundleLocation)), bus_(bus.get()) {}

// The caller owns the reply. A failed call, a timeout and a reply of a type other than `replyType`
// all come back as null, without telling them apart.
GVariant* SessionBusRunningApplications::callBus(const char* destination, const char* path, const char* interfaceName,
                                                 const char* method, GVariant* arguments, const char* replyType) const {
    if (!bus_) {
        // Floating arguments are the call's to consume.
        [[maybe_unused]] g_autoptr(GVariant) consumed = arguments ? g_variant_ref_sink(arguments) : nullptr;
        return nullptr;
    }
    return g_dbus_connection_call_sync(bus_, destination, path, interfaceName, method, arguments,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, sessionBusTimeoutMs,
                                       nullptr, nullptr);
}

std::vector<std::shared_ptr<platform::RunningApplication>>
SessionBusRunningApplications::runningApplicationsWithBundleIdentifier(std::string_view bundleIdentifier) const {
    std::vector<std::shared_ptr<platform::RunningApplication>> copies;
    // Built from the identifier asked for, not from names_, so copies of another application can
    // be looked up too.
    const CopyNames names{std::string(bundleIdentifier)};
    g_autoptr(GVariant) reply = callBus(busDaemonName, busDaemonPath, busDaemonInterface, "ListNames", nullptr, "(as)");
    if (!reply) return copies;
    g_autoptr(GVariantIter) busNames = nullptr;
    g_variant_get(reply, "(as)", &busNames);
    const gchar* busName = nullptr;
    // The list also holds unique names such as ":1.42" and the names of other services;
    // processIdentifierIn() gives none for them. `busName` borrows from `reply`, which outlives
    // the loop.
    while (g_variant_iter_next(busNames, "&s", &busName)) {
        const auto pid = names.processIdentifierIn(busName);
        if (!pid || !isProcessIdentifier(*pid)) continue;
        if (auto copy = copyOwning(names, busName, *pid)) copies.push_back(std::move(copy));
    }
    return copies;
}

std::shared_ptr<platform::RunningApplication>
SessionBusRunningApplications::runningApplicationWithProcessIdentifier(std::int64_t pid) const {
    if (!isProcessIdentifier(pid)) return nullptr;
    // Tried as a copy first, since only that path yields an identifier and location. Without a
    // bus, or when the name has no confirmed owner, the process is opened afresh and reported by
    // pid alone.
    if (auto copy = copyOwning(names_, names_.busName(pid), pid)) return copy;
    auto handle = openProcess(static_cast<std::int32_t>(pid));
    if (!handle) return nullptr;
    return std::make_shared<FoundApplication>(static_cast<std::int32_t>(pid), std::nullopt, std::nullopt,
                                              std::move(handle));
}

std::shared_ptr<platform::RunningApplication>
SessionBusRunningApplications::copyOwning(const CopyNames& names, const std::string& busName, std::int64_t pid) const {
    const auto processId = static_cast<std::int32_t>(pid);
    auto handle = openProcess(processId);
    if (!handle) return nullptr;
    // Asked after the process is held: a name still owned by that pid belongs to the held process.
    if (!bus_) return nullptr;
    const BusPeer owner = askBusPeerNow(bus_, busName);
    // Any process may claim a name with someone else's pid in it: "….Copy.p42" owned by process 57
    // is refused because 57 is not 42. Both sides are compared as 64-bit values.
    if (!owner.isThisUser() || !owner.process || std::int64_t{*owner.process} != pid) return nullptr;
    return std::make_shared<FoundApplication>(processId, names.bundleIdentifier(),
                                              bundleLocationOf(names, busName, processId), std::move(handle));
}

std::optional<std::filesystem::path> SessionBusRunningApplications::bundleLocationOf(const CopyNames& names,
                                                                                     const std::string& busName,
                                                                                     std::int32_t pid) const {
    if (names.bundleIdentifier() == names_.bundleIdentifier() && busName == names_.busName(getpid()))
        return bundleLocation_;
    // A live copy answers at once; for one that is stopped or busy, its executable, <bundle>/bin/velmo,
    // tells where it runs from without waiting any longer.
    g_autoptr(GVariant) reply =
        callBus(busName.c_str(), names.copyObjectPath().c_str(), "org.freedesktop.DBus.Properties", "Get",
                g_variant_new("(ss)", names.copyInterface().c_str(), "BundleLocation"), "(v)");
    // Null also covers a copy that answers with an error because its location is not valid UTF-8.
    if (!reply) {
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
        if (error) return std::nullopt;
        // "/opt/velmo/bin/velmo" gives "/opt/velmo". If the executable was deleted, Linux appends
        // " (deleted)" to the link text, but that lands in the last component, which is dropped
        // here.
        return executable.parent_path().parent_path();
    }
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // The property arrives wrapped in a variant, so the "(v)" reply type says nothing about what
    // is inside.
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
    return std::filesystem::path(g_variant_get_string(value, nullptr));
}

} // namespace velmo::gtk
