/*
 * Raises real termination signals in the test process and waits for each to come back by name
 * through the main loop. The QuitSignals object sits in an optional, so the test can destroy it
 * midway and then see that the default actions are back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "glib_test_support.hpp"
#include "platform/gtk/runtime/quit_signals.hpp"

namespace velmo::gtk {
namespace {

using namespace std::chrono_literals;
using testing::spinUntil;

bool hasDefaultAction(int number) {
    struct sigaction action = {};
    sigaction(number, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

TEST(QuitSignals, EachTerminationSignalReachesTheLoopByNameAndOthersKeepTheirAction) {
    std::vector<std::string> received;
    std::optional<QuitSignals> signals;
    signals.emplace([&](std::string_view name) { received.emplace_back(name); });
    EXPECT_TRUE(hasDefaultAction(SIGUSR1));
    EXPECT_TRUE(hasDefaultAction(SIGUSR2));

    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGTERM}) {
        // Each signal is awaited before the next is raised, which fixes the order of the names;
        // the second SIGTERM shows that a handler stays in place after its first use.
        const auto before = received.size();
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(spinUntil([&] { return received.size() > before; }, 2s)) << number;
    }
    EXPECT_EQ(received, (std::vector<std::string>{"SIGTERM", "SIGINT", "SIGHUP", "SIGTERM"}));

    signals.reset();
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(hasDefaultAction(number)) << number;
}

} // namespace
} // namespace velmo::gtk
