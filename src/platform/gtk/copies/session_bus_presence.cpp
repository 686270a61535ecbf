#include "platform/gtk/copies/session_bus_presence.hpp"

#include <unistd.h>

namespace velmo::gtk {
namespace {

GDBusInterfaceInfo* copyInterfaceInfo(const std::string& interfaceName) {
    const std::string xml = "<node><interface name='" + interfaceName +
                            "'><property name='BundleLocation' type='s' access='read'/>"
                            "<property name='Version' type='s' access='read'/></interface></node>";
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
    if (!node) return nullptr;
    GDBusInterfaceInfo* info = g_dbus_interface_info_ref(node->interfaces[0]);
    g_dbus_node_info_unref(node);
    return info;
}

} // namespace

SessionBusPresence::SessionBusPresence(const SessionBusConnection& bus, std::string bundleIdentifier,
                                       std::filesystem::path bundleLocation, std::string version, const BackendLog& log)
    : names_(std::move(bundleIdentifier)), bundleLocation_(bundleLocation.string()), version_(std::move(version)),
      bus_(bus.get()) {
    // A bus string must be UTF-8; a location that is not stays unknown to the others.
    if (!g_utf8_validate(bundleLocation_.data(), static_cast<gssize>(bundleLocation_.size()), nullptr))
        bundleLocation_.clear();
    if (!g_utf8_validate(version_.data(), static_cast<gssize>(version_.size()), nullptr)) version_.clear();
    if (!bus_) return;
    exportCopyObject();
    // The name carries this process's pid, so no other copy waits for it: owned at once or not at all.
    const std::string name = names_.busName(getpid());
    const NameRequest request = requestBusName(bus_, name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE);
    ownsName_ = request.owned();
    if (!ownsName_)
        log("cannot own the bus name " + name + " (" + (request.reply ? "taken" : request.error) +
            "): later copies will not find this one");
}

SessionBusPresence::~SessionBusPresence() {
    if (registration_) g_dbus_connection_unregister_object(bus_, registration_);
}

void SessionBusPresence::exportCopyObject() {
    GDBusInterfaceInfo* info = copyInterfaceInfo(names_.copyInterface());
    if (!info) return;
    static const GDBusInterfaceVTable vtable{nullptr, &SessionBusPresence::getProperty, nullptr, {}};
    registration_ =
        g_dbus_connection_register_object(bus_, names_.copyObjectPath().c_str(), info, &vtable, this, nullptr, nullptr);
    g_dbus_interface_info_unref(info);
}

GVariant* SessionBusPresence::getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                          const gchar* property, GError** error, gpointer data) {
    auto* self = static_cast<SessionBusPresence*>(data);
    if (g_strcmp0(property, "BundleLocation") == 0 && !self->bundleLocation_.empty())
        return g_variant_new_string(self->bundleLocation_.c_str());
    if (g_strcmp0(property, "Version") == 0) return g_variant_new_string(self->version_.c_str());
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
    return nullptr;
}

} // namespace velmo::gtk
