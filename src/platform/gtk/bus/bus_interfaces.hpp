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
// The copy object's interface and the copies' broadcast, under `name`: each is named after the
// bundle identifier.
InterfaceInfo copyInterfaceInfo(const std::string& name);
InterfaceInfo copiesInterfaceInfo(const std::string& name);

// An interface's methods, each with the signature of its arguments ("sava{sv}").
std::map<std::string, std::string> methodSignatures(const GDBusInterfaceInfo* interfaceInfo);
// The type of one of its signals' arguments ("(ssa{sv})"); empty for a signal it does not have.
std::string signalArgumentsType(const GDBusInterfaceInfo* interfaceInfo, const char* signal);

} // namespace velmo::gtk
