/*
 * Gives the probes their line protocol: a GLib main loop watches standard input, passes each line
 * to the probe's handler and quits when reading fails or input ends. Handlers answer through the
 * same flushed output, from within the loop's thread.
 */
#include "probes/probe_console.hpp"

#include <cstdio>

#include <glib.h>

namespace velmo::probe {
namespace {

// Lives on the stack of serveCommands, which outlasts the loop whose callback uses it.
struct Console {
    std::function<void(const std::string&)> handle;
    GMainLoop* loop;
};

gboolean lineArrived(GIOChannel* channel, GIOCondition, gpointer data) {
    auto* console = static_cast<Console*>(data);
    gchar* line = nullptr;
    gsize terminator = 0;
    if (g_io_channel_read_line(channel, &line, nullptr, &terminator, nullptr) != G_IO_STATUS_NORMAL) {
        g_main_loop_quit(console->loop);
        return G_SOURCE_REMOVE;
    }
    // The terminator position is the length without the line end: "show" and a newline give 4, so
    // handlers can compare whole strings.
    const std::string command(line, terminator);
    g_free(line);
    console->handle(command);
    return G_SOURCE_CONTINUE;
}

} // namespace

void say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void serveCommands(std::function<void(const std::string& command)> handle) {
    Console console{std::move(handle), g_main_loop_new(nullptr, FALSE)};
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &lineArrived, &console);
    // Printed once the watch is in place, and after all that the calling probe set up beforehand.
    say("ready");
    g_main_loop_run(console.loop);
    g_io_channel_unref(input);
    g_main_loop_unref(console.loop);
}

} // namespace velmo::probe
