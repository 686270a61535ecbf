#pragma once

#include <map>
#include <string>

#include <gio/gio.h>

#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {

using InterfaceInfo = GlibOwner<GDBusInterfaceInfo, g_dbus_interface_info_unref>;

// Velmo's own interfaces as interfaces/<name>.xml describes them.
// org.freedesktop.Application, which the application object serves.
InterfaceInfo applicationInterfaceInfo();
// The copy object's interface, under `name`: it is named after the bundle identifier.
InterfaceInfo copyInterfaceInfo(const std::string& name);

// An interface's methods, each with the signature of its arguments ("sava{sv}").
std::map<std::string, std::string> methodSignatures(const GDBusInterfaceInfo* interfaceInfo);

} // namespace velmo::gtk
