// Drives one wallpaper window of the desktop backend from standard input, for the end-to-end
// tests: "level N" and "frame X Y W H" change it, and it prints "ready" once it is shown,
// "visible" / "hidden" when its occlusion state changes and "screens changed" when the screen
// parameters notification arrives. It prints "done" after each command.
#include <gtk/gtk.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/gtk/runtime/glib_run_loop.hpp"
#include "platform/gtk/window/gdk_window_server.hpp"
#include "platform/gtk/x11/x11_desktop_window.hpp"
#include "surface/wallpaper_surface.hpp"

namespace {

using namespace velmo;

class Role final : public platform::WindowRole {
public:
    bool canBecomeKey() const override { return false; }
    bool canBecomeMain() const override { return false; }
};

class Reporter final : public platform::WindowDelegate {
public:
    // Set once the window exists, and before the reporter is handed over with the window's
    // settings, because the occlusion handler dereferences it without a check.
    platform::Window* window = nullptr;
    void windowDidChangeOcclusionState() override {
        say(window->occlusionState() & platform::occlusion_state::visible ? "visible" : "hidden");
    }
    void windowIsHiddenByDesktopProgram(const std::string&) override {}
    static void say(const char* text) {
        std::printf("%s\n", text);
        // Standard output to a pipe is buffered in blocks, so without the flush a test would wait
        // for a line that is still in this process.
        std::fflush(stdout);
    }
};

// The stream extraction skips white space, which also disposes of the line end that the channel
// leaves on the line. An unknown verb changes nothing and still gets its "done".
void perform(platform::Window& window, const std::string& line) {
    std::istringstream command(line);
    std::string verb;
    command >> verb;
    if (verb == "level") {
        platform::WindowLevel level = 0;
        command >> level;
        window.setLevel(level);
    } else if (verb == "frame") {
        platform::Rect frame;
        command >> frame.origin.x >> frame.origin.y >> frame.size.width >> frame.size.height;
        window.setFrame(frame, true);
    }
    Reporter::say("done");
}

gboolean readCommand(GIOChannel* input, GIOCondition, gpointer window) {
    gchar* line = nullptr;
    // At the end of input the status is not normal and no line was allocated, so there is nothing
    // to free before the loop is told to quit.
    if (g_io_channel_read_line(input, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    perform(*static_cast<platform::Window*>(window), line);
    g_free(line);
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 1;
    gtk::GlibRunLoop runLoop;
    gtk::GdkWindowServer server(
        [](platform::SystemEvent event) {
            if (event == platform::SystemEvent::screensDidChange) Reporter::say("screens changed");
        },
        [](platform::Rect frame, std::uint64_t style, const platform::WindowRole& role) {
            return std::make_unique<gtk::X11DesktopWindow>(
                frame, style, role,
                [](std::string_view line) {
                    std::printf("log %.*s\n", int(line.size()), line.data());
                    std::fflush(stdout);
                },
                nullptr);
        });

    // Role and reporter are declared before the window and so are destroyed after it, since the
    // window's side works with references to both.
    Role role;
    Reporter reporter;
    auto window = server.makeWindow(server.screens().front().frame, platform::window_style::borderless, role);
    reporter.window = window.get();
    // One level below the desktop icons, so that the icons stay above the wallpaper.
    applyWallpaperWindowSettings(*window, "probe wallpaper",
                                 server.windowLevelForKey(platform::WindowLevelKey::desktopIcon) - 1, reporter);
    window->orderFrontRegardless();
    // Said before the main loop runs; a command sent right after it waits in the pipe until the
    // watch below reads it.
    Reporter::say("ready");

    GIOChannel* input = g_io_channel_unix_new(0);
    // The hang-up condition wakes the callback when the test closes its end, which is how the
    // probe comes to quit.
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), readCommand, window.get());
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
