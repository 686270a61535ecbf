#pragma once

#include <filesystem>

#include <gio/gio.h>

#include "platform/gtk/copies/copy_names.hpp"

namespace velmo::gtk {

// This copy's presence on the session bus, for as long as the object lives: it owns the copy's
// bus name (CopyNames::busName of its own pid) and exports the copy object, whose BundleLocation
// property tells other copies where this one was started from. Without a session bus the copy is
// simply not found by others.
class SessionBusPresence {
public:
    SessionBusPresence(std::string bundleIdentifier, std::filesystem::path bundleLocation);
    ~SessionBusPresence();
    SessionBusPresence(const SessionBusPresence&) = delete;
    SessionBusPresence& operator=(const SessionBusPresence&) = delete;

    bool ownsName() const { return ownsName_; }

private:
    static GVariant* getProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                 const gchar* interfaceName, const gchar* property, GError** error, gpointer self);

    void exportCopyObject();
    void requestName();

    CopyNames names_;
    std::string bundleLocation_;
    GDBusConnection* bus_;
    guint registration_ = 0;
    bool ownsName_ = false;
};

} // namespace velmo::gtk
