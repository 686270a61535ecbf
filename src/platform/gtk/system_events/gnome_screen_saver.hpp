#pragma once

#include <gio/gio.h>

#include "platform/gtk/system_events/displays_asleep.hpp"

namespace velmo::gtk {

// GNOME's lock screen and blanking, from org.gnome.ScreenSaver on the session bus: its ActiveChanged
// signal, and GetActive whenever the shell (re)appears. Only the connection that owns the name is
// heard. The shell going away counts as not active.
class GnomeScreenSaverMonitor {
public:
    explicit GnomeScreenSaverMonitor(DisplaysAsleepSource source);
    ~GnomeScreenSaverMonitor();
    GnomeScreenSaverMonitor(const GnomeScreenSaverMonitor&) = delete;
    GnomeScreenSaverMonitor& operator=(const GnomeScreenSaverMonitor&) = delete;

private:
    static void created(GObject* source, GAsyncResult* result, gpointer self);
    static void ownerChanged(GObject* proxy, GParamSpec* spec, gpointer self);
    static void signalled(GDBusProxy* proxy, const gchar* sender, const gchar* signal, GVariant* parameters,
                          gpointer self);
    static void answered(GObject* source, GAsyncResult* result, gpointer self);

    void askActive();

    DisplaysAsleepSource source_;
    GCancellable* cancellable_;
    GDBusProxy* proxy_ = nullptr;
};

} // namespace velmo::gtk
