/*
 * Attaches one GLib source per signal to the default main context, so the callback runs from the
 * main loop and not inside a signal handler, where little may be done. Destroying the object
 * removes the sources, whose data points into it.
 */
#include "platform/gtk/runtime/quit_signals.hpp"

#include <glib-unix.h>

#include <array>
#include <csignal>
#include <utility>

namespace velmo::gtk {
namespace {

struct QuitSignal {
    int number;
    std::string_view name;
};

constexpr std::array<QuitSignal, 3> quitSignals{{{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}};

} // namespace

QuitSignals::QuitSignals(std::function<void(std::string_view name)> onSignal) : onSignal_(std::move(onSignal)) {
    // Reserved first: each source keeps a pointer to its watch.
    watches_.reserve(quitSignals.size());
    for (const auto& [number, name] : quitSignals) {
        watches_.push_back({this, name});
        sources_.push_back(g_unix_signal_add(number, handle, &watches_.back()));
    }
}

QuitSignals::~QuitSignals() {
    for (const guint source : sources_) g_source_remove(source);
}

gboolean QuitSignals::handle(gpointer data) {
    const auto* watch = static_cast<const Watch*>(data);
    watch->owner->onSignal_(watch->name);
    // Keeps the source attached, so its ID is still valid when the destructor removes it.
    return G_SOURCE_CONTINUE;
}

} // namespace velmo::gtk
