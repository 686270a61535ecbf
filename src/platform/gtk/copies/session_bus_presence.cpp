/*
 * Makes this process discoverable on the session bus by exporting an object with two read-only
 * properties and then claiming a bus name that contains its pid. The strings are checked and fixed
 * in the constructor, and getProperty() serves them whenever another process asks.
 */
#include "platform/gtk/copies/session_bus_presence.hpp"

#include <unistd.h>

#include "platform/gtk/bus/bus_interfaces.hpp"

namespace velmo::gtk {

SessionBusPresence::SessionBusPresence(const SessionBusConnection& bus, std::string bundleIdentifier,
                                       std::filesystem::path bundleLocation, std::string version, const BackendLog& log)
    : names_(std::move(bundleIdentifier)), bundleLocation_(bundleLocation.string()), version_(std::move(version)),
      bus_(bus.get()) {
    // A bus string must be UTF-8; a location that is not stays unknown to the others.
    if (!g_utf8_validate(bundleLocation_.data(), static_cast<gssize>(bundleLocation_.size()), nullptr))
        bundleLocation_.clear();
    if (!g_utf8_validate(version_.data(), static_cast<gssize>(version_.size()), nullptr)) version_.clear();
    if (!bus_) return;
    // Exported before the name is requested, so a copy that finds the name can already read the
    // properties.
    exportCopyObject();
    // The name carries this process's pid, so no other copy waits for it: owned at once or not at all.
    const std::string name = names_.busName(getpid());
    const NameRequest request = requestBusName(bus_, name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE);
    ownsName_ = request.owned();
    if (!ownsName_)
        log("cannot own the bus name " + name + " (" + (request.reply ? "taken" : request.error) +
            "): later copies will not find this one");
}

// The connection takes its own reference to the interface description, so `info` may go when this
// returns. The null entries in the table mean there are no methods and no settable properties.
void SessionBusPresence::exportCopyObject() {
    const InterfaceInfo info = copyInterfaceInfo(names_.copyInterface());
    static const GDBusInterfaceVTable vtable{nullptr, &SessionBusPresence::getProperty, nullptr, {}};
    registration_ = {bus_, g_dbus_connection_register_object(bus_, names_.copyObjectPath().c_str(), info.get(), &vtable,
                                                             this, nullptr, nullptr)};
}

GVariant* SessionBusPresence::getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                          const gchar* property, GError** error, gpointer data) {
    auto* self = static_cast<SessionBusPresence*>(data);
    // A location cleared in the constructor falls through to the error below. The asking copy then
    // gets no reply value and works the location out from this process's executable instead. An
    // empty version, in contrast, is returned as an empty string.
    if (g_strcmp0(property, "BundleLocation") == 0 && !self->bundleLocation_.empty())
        return g_variant_new_string(self->bundleLocation_.c_str());
    if (g_strcmp0(property, "Version") == 0) return g_variant_new_string(self->version_.c_str());
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
    return nullptr;
}

} // namespace velmo::gtk
