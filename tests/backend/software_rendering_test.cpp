/*
 * Checks the choices made for rendering on the CPU: which driver names count as software, how many
 * rasterizer threads suit a screen, and which settings follow from that. The user's own settings
 * come in as plain strings, so the environment plays no part.
 */
#include <gtest/gtest.h>

#include "platform/gtk/webview/software_rendering.hpp"

namespace velmo::gtk {
namespace {

TEST(IsSoftwareDriver, OnlyMesasCpuDrivers) {
    for (const char* name : {"swrast", "kms_swrast", "softpipe", "llvmpipe"})
        EXPECT_TRUE(isSoftwareDriver(name)) << name;
    // The whole name has to match, in its exact case.
    for (const char* name : {"iris", "radeonsi", "nouveau", "virtio_gpu", "", "swrast2", "SWRAST"})
        EXPECT_FALSE(isSoftwareDriver(name)) << name;
}

TEST(RasterizerThreads, FollowTheScreensPixelsWithinTheCores) {
    constexpr double fullHd = 1920.0 * 1080.0;
    // Threads grow with the pixels and stop at the cores: full HD takes 16 of 64 cores but only 15
    // of 15, and four times the pixels take all 64. With 0 cores the answer is still 1.
    EXPECT_EQ(rasterizerThreads(15, 800.0 * 450.0), 4u);
    EXPECT_EQ(rasterizerThreads(15, 1280.0 * 720.0), 8u);
    EXPECT_EQ(rasterizerThreads(15, fullHd), 15u);
    EXPECT_EQ(rasterizerThreads(64, fullHd), 16u);
    EXPECT_EQ(rasterizerThreads(64, 4 * fullHd), 64u);
    EXPECT_EQ(rasterizerThreads(2, 800.0 * 450.0), 2u);
    EXPECT_EQ(rasterizerThreads(0, 0), 1u);
}

std::string describe(const SoftwareRenderingChoice& choice) {
    // The space after the thread count stays even when nothing follows, so the expected strings
    // below need it.
    return (choice.rasterizerThreads ? "LP_NUM_THREADS=" + *choice.rasterizerThreads + " " : "") +
           (choice.compositingOff ? "compositing off" : "");
}

TEST(SoftwareRenderingChoice, SetsThreadsAndTurnsCompositingOffUnlessTheUserChose) {
    struct Case {
        const char* userThreads;
        const char* userCompositing;
        const char* expected;
    };
    // The two settings are decided apart, and any value the user gave, "0" as well as "1", leaves
    // that setting alone.
    const Case cases[] = {
        {"", "", "LP_NUM_THREADS=4 compositing off"},
        {"12", "", "compositing off"},
        {"", "0", "LP_NUM_THREADS=4 "},
        {"1", "1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(softwareRenderingChoice(15, 800.0 * 450.0, c.userThreads, c.userCompositing)), c.expected)
            << c.userThreads << "/" << c.userCompositing;
}

} // namespace
} // namespace velmo::gtk
