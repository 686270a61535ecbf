#include "platform/gtk/bus/bus_interfaces.hpp"

#include "platform/gtk/bus/bus_interface_texts.hpp"

namespace velmo::gtk {
namespace {

// The one interface a description holds. The texts are built in: one that does not parse is a
// fault of the build.
InterfaceInfo onlyInterface(const char* xml) {
    g_autoptr(GError) error = nullptr;
    const GlibOwner<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(xml, &error));
    if (!node) g_error("an interface description does not parse: %s", error->message);
    return InterfaceInfo(g_dbus_interface_info_ref(node->interfaces[0]));
}

} // namespace

InterfaceInfo applicationInterfaceInfo() { return onlyInterface(bus_interface_texts::org_freedesktop_Application); }

InterfaceInfo copyInterfaceInfo(const std::string& name) {
    InterfaceInfo info = onlyInterface(bus_interface_texts::app_velmo_wallpaper_Copy);
    // Just parsed, so this process's alone.
    g_free(info->name);
    info->name = g_strdup(name.c_str());
    return info;
}

std::map<std::string, std::string> methodSignatures(const GDBusInterfaceInfo* interfaceInfo) {
    std::map<std::string, std::string> signatures;
    for (GDBusMethodInfo** method = interfaceInfo->methods; method && *method; ++method) {
        std::string& signature = signatures[(*method)->name];
        for (GDBusArgInfo** argument = (*method)->in_args; argument && *argument; ++argument)
            signature += (*argument)->signature;
    }
    return signatures;
}

} // namespace velmo::gtk
