// The power mode of a wlroots compositor's output, asked only while the answer can matter, against
// the tests' own compositor, whose one output a test turns off and on.
#include <glib-unix.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/first_output.hpp"
#include "glib_test_support.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/output_power_monitor.hpp"

namespace velmo::gtk {
namespace {

using platform::SystemEvent;

// The compositor, started on a socket of the folder, told "off" and "on" line by line.
class FakeCompositor {
public:
    explicit FakeCompositor(const std::filesystem::path& runtimeFolder) {
        gchar** environment = g_environ_setenv(g_get_environ(), "XDG_RUNTIME_DIR", runtimeFolder.c_str(), TRUE);
        const char* arguments[] = {VELMO_FAKE_OUTPUT_POWER_COMPOSITOR, socketName, "wlroots", nullptr};
        int in = -1;
        int out = -1;
        GError* error = nullptr;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(arguments), environment, G_SPAWN_DO_NOT_REAP_CHILD,
                                      nullptr, nullptr, &pid_, &in, &out, nullptr, &error)) {
            ADD_FAILURE() << "cannot start the compositor: " << error->message;
            g_error_free(error);
        }
        g_strfreev(environment);
        commands_ = in >= 0 ? fdopen(in, "w") : nullptr;
        replies_ = out >= 0 ? fdopen(out, "r") : nullptr;
        EXPECT_EQ(reply(), "ready");
    }
    ~FakeCompositor() {
        if (commands_) std::fclose(commands_); // the end of its input ends it
        if (replies_) std::fclose(replies_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    void send(const std::string& command) {
        std::fprintf(commands_, "%s\n", command.c_str());
        std::fflush(commands_);
        EXPECT_EQ(reply(), "done " + command);
    }

    static constexpr const char* socketName = "output-power-test";

private:
    std::string reply() {
        char line[64] = {};
        if (!replies_ || !std::fgets(line, sizeof line, replies_)) return "";
        return std::string(line, std::strcspn(line, "\n"));
    }

    GPid pid_ = 0;
    FILE* commands_ = nullptr;
    FILE* replies_ = nullptr;
};

class OutputPowerQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        compositor_.emplace(runtime_.path());
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        display_ = wl_display_connect(FakeCompositor::socketName);
        ASSERT_NE(display_, nullptr);
        globals_.emplace(display_);
        output_ = testing::firstOutput(display_);
        ASSERT_NE(output_, nullptr);
        ASSERT_NE(globals_->outputPowerManager(), nullptr);
        dispatch_ = g_unix_fd_add(
            wl_display_get_fd(display_), G_IO_IN,
            [](int, GIOCondition, gpointer display) {
                return gboolean(wl_display_dispatch(static_cast<wl_display*>(display)) >= 0);
            },
            display_);
    }
    void TearDown() override {
        monitor_.reset();
        if (dispatch_) g_source_remove(dispatch_);
        if (output_) wl_output_destroy(output_);
        globals_.reset();
        if (display_) wl_display_disconnect(display_);
        compositor_.reset();
    }

    void startMonitor() {
        monitor_.emplace(
            globals_->outputPowerManager(), [this] { return output_; }, displaysAsleep_.source("output power"),
            [] { ADD_FAILURE() << "refused"; });
        answer();
    }

    // The compositor's answers to what the monitor asked so far.
    void answer() { wl_display_roundtrip(display_); }

    // Serves the main loop, as the application's does, until the event is posted or the time is up.
    bool postedWithin(SystemEvent event, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const auto seen = [&] { return !posted_.empty() && posted_.back() == event; };
        while (!seen() && std::chrono::steady_clock::now() < deadline) {
            wl_display_flush(display_);
            g_main_context_iteration(nullptr, TRUE);
        }
        return seen();
    }

    // Whether the main loop holds the monitor's timer, which asks again every few seconds.
    bool asksAgain() { return g_main_context_find_source_by_user_data(nullptr, &*monitor_) != nullptr; }

    testing::TemporaryFolder runtime_; // short enough a path for the socket's address
    std::optional<FakeCompositor> compositor_;
    wl_display* display_ = nullptr;
    std::optional<CompositorGlobals> globals_;
    wl_output* output_ = nullptr;
    guint dispatch_ = 0;
    std::vector<SystemEvent> posted_;
    std::vector<std::string> logged_;
    DisplaysAsleep displaysAsleep_{[this](SystemEvent event) { posted_.push_back(event); },
                                   [this](std::string_view line) { logged_.emplace_back(line); }};
    std::optional<OutputPowerMonitor> monitor_;
};

TEST_F(OutputPowerQuestions, AskedWhileAWallpaperPlaysOrTheOutputIsOffAndAtOnceWhenOnePlaysAgain) {
    startMonitor();
    EXPECT_EQ(logged_, std::vector<std::string>{"displays asleep from output power"});
    EXPECT_TRUE(asksAgain()) << "asking from the start";

    monitor_->setWallpaperPlaying(false);
    EXPECT_FALSE(asksAgain()) << "covered or paused with the output on, nothing to ask";
    compositor_->send("off");
    answer();
    EXPECT_TRUE(posted_.empty()) << "not asked";

    monitor_->setWallpaperPlaying(true);
    answer();
    EXPECT_EQ(posted_, std::vector{SystemEvent::displaysDidSleep}) << "asked as a wallpaper plays again";
    EXPECT_TRUE(asksAgain());

    monitor_->setWallpaperPlaying(false); // as the product says once the displays sleep
    EXPECT_TRUE(asksAgain()) << "the output coming back is what lets a wallpaper play";
    compositor_->send("on");
    EXPECT_TRUE(postedWithin(SystemEvent::displaysDidWake, std::chrono::seconds(10)));
    EXPECT_FALSE(asksAgain()) << "on again with nothing playing";
}

} // namespace
} // namespace velmo::gtk
