// The X round trips that one change of the stacking order costs the wallpaper, with one wallpaper window
// and with one for each of three screens, under metacity with ten windows of another program (two
// maximised, one fullscreen, two on another desktop). Each change activates and so raises one of them;
// the figure is the requests the process waited on for a reply until the wallpaper had taken it in.
// Run by run-stacking-round-trips, which starts the X server and the window manager.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "client_windows.hpp"
#include "platform/gtk/window/gdk_window_server.hpp"
#include "platform/gtk/x11/x11_desktop_window.hpp"
#include "round_trip_counter.hpp"
#include "surface/wallpaper_surface.hpp"

namespace {

using namespace velmo;

constexpr double screenWidth = 1920, screenHeight = 1080;
// Longer than the wallpaper's own debouncing of a burst of changes: everything a change brings is done.
constexpr guint settleMs = 300;

std::unique_ptr<bench::ClientWindows> clients;

class Role final : public platform::WindowRole {
public:
    bool canBecomeKey() const override { return false; }
    bool canBecomeMain() const override { return false; }
};

class Delegate final : public platform::WindowDelegate {
public:
    void windowDidChangeOcclusionState() override {}
    void windowIsHiddenByDesktopProgram(const std::string&) override {}
};

gboolean raiseFlag(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

void runLoopFor(guint milliseconds) {
    bool done = false;
    g_timeout_add(milliseconds, raiseFlag, &done);
    while (!done) g_main_context_iteration(nullptr, TRUE);
}

void stackingChange(benchmark::State& state) {
    Role role;
    Delegate delegate;
    std::vector<std::unique_ptr<platform::Window>> wallpapers;
    for (int screen = 0; screen < state.range(0); ++screen) {
        const platform::Rect frame{{screen * screenWidth, 0}, {screenWidth, screenHeight}};
        auto window = std::make_unique<gtk::X11DesktopWindow>(
            frame, platform::window_style::borderless, role, [](std::string_view) {}, nullptr);
        applyWallpaperWindowSettings(*window, "bench wallpaper", gtk::GdkWindowServer::desktopIconLevel - 1, delegate);
        window->orderFrontRegardless();
        wallpapers.push_back(std::move(window));
    }
    runLoopFor(1500); // mapped, managed and checked once

    long waited = 0;
    for (auto _ : state) {
        const long before = bench::repliesWaitedFor();
        clients->activateNext();
        runLoopFor(settleMs);
        waited += bench::repliesWaitedFor() - before;
    }
    state.counters["round_trips_per_change"] = benchmark::Counter(double(waited) / double(state.iterations()));
    wallpapers.clear();
    runLoopFor(settleMs);
}

BENCHMARK(stackingChange)->ArgName("screens")->Arg(1)->Arg(3)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Forked before GTK opens its connection, so that the other program's round trips are not counted.
    clients = std::make_unique<bench::ClientWindows>();
    if (!gtk_init_check(&argc, &argv)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    clients.reset();
    return 0;
}
