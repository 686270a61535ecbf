/*
 * Turns the built-in XML descriptions into GDBus interface records and derives type strings from
 * them. The copy interfaces are parsed under a fixed name and then renamed, while the signature
 * helpers read any record, so signatures follow the XML instead of being repeated in code.
 */
#include "platform/gtk/bus/bus_interfaces.hpp"

#include "platform/gtk/bus/bus_interface_texts.hpp"

namespace velmo::gtk {
namespace {

// The one interface a description holds. The texts are built in: one that does not parse is a
// fault of the build.
InterfaceInfo onlyInterface(const char* xml) {
    g_autoptr(GError) error = nullptr;
    const GlibOwner<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(xml, &error));
    // g_error ends the process, so the code below can rely on a parsed node.
    if (!node) g_error("an interface description does not parse: %s", error->message);
    // The node owns its interfaces and is released on return; the extra reference keeps this one
    // alive.
    return InterfaceInfo(g_dbus_interface_info_ref(node->interfaces[0]));
}

InterfaceInfo renamed(InterfaceInfo info, const std::string& name) {
    // Just parsed, so this process's alone.
    g_free(info->name);
    // The record frees its name with g_free when its last reference goes, so the new name must
    // come from GLib's allocator.
    info->name = g_strdup(name.c_str());
    return info;
}

std::string signatureOf(GDBusArgInfo** arguments) {
    std::string signature;
    // GLib ends these arrays with a null pointer, and the array itself may be null when there are
    // no arguments.
    for (GDBusArgInfo** argument = arguments; argument && *argument; ++argument) signature += (*argument)->signature;
    return signature;
}

} // namespace

InterfaceInfo applicationInterfaceInfo() { return onlyInterface(bus_interface_texts::org_freedesktop_Application); }

InterfaceInfo copyInterfaceInfo(const std::string& name) {
    return renamed(onlyInterface(bus_interface_texts::app_velmo_wallpaper_Copy), name);
}

InterfaceInfo copiesInterfaceInfo(const std::string& name) {
    return renamed(onlyInterface(bus_interface_texts::app_velmo_wallpaper_Copies), name);
}

std::map<std::string, std::string> methodSignatures(const GDBusInterfaceInfo* interfaceInfo) {
    std::map<std::string, std::string> signatures;
    // A method without arguments is still listed, with an empty signature.
    for (GDBusMethodInfo** method = interfaceInfo->methods; method && *method; ++method)
        signatures[(*method)->name] = signatureOf((*method)->in_args);
    return signatures;
}

std::string signalArgumentsType(const GDBusInterfaceInfo* interfaceInfo, const char* signal) {
    GDBusSignalInfo* info = g_dbus_interface_info_lookup_signal(const_cast<GDBusInterfaceInfo*>(interfaceInfo), signal);
    // A signal without arguments gives "()", which keeps it distinct from the empty string for an
    // unknown signal.
    return info ? "(" + signatureOf(info->args) + ")" : std::string();
}

} // namespace velmo::gtk
