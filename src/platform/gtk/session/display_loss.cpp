#include "platform/gtk/session/display_loss.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace velmo::gtk {
namespace {

// Read by the handlers below, which Xlib and GLib call without data of ours.
BackendLog lossLog;
std::string lossLine;

// The log writes each line straight to its file, so the line is there before the process goes. Left
// by _exit: the exit handlers and static destructors would talk to the display that is gone.
[[noreturn]] void exitForLostDisplay() {
    lossLog(lossLine);
    std::fprintf(stderr, "velmo: %s\n", lossLine.c_str());
    _exit(EXIT_FAILURE);
}

// Xlib's own hook for a connection that failed, whichever call found it (GDK's, WebKit's or ours); it
// takes the place of GDK's, which GDK set when it opened the display.
int onXIOError(Display*) { exitForLostDisplay(); }

// On Wayland, GDK finds a closed socket in its event source, when it flushes (in prepare) or reads (in
// check), and exits there. This source, at a higher priority, is prepared and checked before GDK's
// each time round the loop: once the compositor's end has hung up, it is ready and GDK's source is
// not asked that round.
struct HangupSource {
    GSource source;
    int fd;
    gpointer tag; // the socket as the loop polls it
};

constexpr auto hangup = GIOCondition(G_IO_HUP | G_IO_ERR);

// Asked before the loop polls, so that the round GDK would flush into a closed socket is this one's.
gboolean prepareHangup(GSource* source, gint* timeout) {
    *timeout = -1;
    pollfd watched = {reinterpret_cast<HangupSource*>(source)->fd, 0, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR));
}

gboolean checkHangup(GSource* source) {
    return (g_source_query_unix_fd(source, reinterpret_cast<HangupSource*>(source)->tag) & hangup) != 0;
}

gboolean dispatchHangup(GSource*, GSourceFunc, gpointer) { exitForLostDisplay(); }

GSourceFuncs hangupFuncs = {prepareHangup, checkHangup, dispatchHangup, nullptr, nullptr, nullptr};

void watchWaylandSocket(wl_display* display) {
    GSource* source = g_source_new(&hangupFuncs, sizeof(HangupSource));
    auto* watch = reinterpret_cast<HangupSource*>(source);
    watch->fd = wl_display_get_fd(display);
    watch->tag = g_source_add_unix_fd(source, watch->fd, hangup);
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_name(source, "the Wayland display's hangup");
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

} // namespace

void exitLoggedWhenDisplayIsLost(Session session, BackendLog log) {
    GdkDisplay* display = gdk_display_get_default();
    lossLog = std::move(log);
    lossLine = std::string("the display connection was lost (") + (session == Session::wayland ? "Wayland" : "X11") +
               " on " + gdk_display_get_name(display) + ")";
    if (session == Session::wayland) watchWaylandSocket(gdk_wayland_display_get_wl_display(display));
    else XSetIOErrorHandler(onXIOError);
}

} // namespace velmo::gtk
