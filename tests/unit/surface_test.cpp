#include <gtest/gtest.h>

#include "surface/wallpaper_surface.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmo {
namespace {

TEST(EntryUrl, CarriesTheViewSoAFormReaderGetsItBack) {
    struct Case {
        std::string view;
        const char* url;
    };
    const Case cases[] = {
        {"shot", "orvane://app/tessary/index.html?app=1&view=shot"},
        {"", "orvane://app/tessary/index.html?app=1&view="},
        {"two words", "orvane://app/tessary/index.html?app=1&view=two%20words"},
        {"a+b&c=d#e%f", "orvane://app/tessary/index.html?app=1&view=a%2Bb%26c%3Dd%23e%25f"},
        {"vue\xC3\xA9", "orvane://app/tessary/index.html?app=1&view=vue%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(wallpaperEntryURL(c.view).string(), c.url) << c.view;
    EXPECT_EQ(wallpaperEntryURL().string(), "orvane://app/tessary/index.html?app=1&view=shot");
}

// The shim runs in a real JavaScript engine: node, with its timers under the test's control.
TEST(RateShim, BehavesInAJavaScriptEngine) {
    const auto shim =
        std::filesystem::temp_directory_path() / ("velmo-rate-shim-" + std::to_string(::getpid()) + ".js");
    std::ofstream(shim) << rateShim;
    const std::string command = "node " VELMO_TEST_SOURCE_DIR "/rate_shim_test.mjs " + shim.string();
    const int status = std::system(command.c_str());
    std::filesystem::remove(shim);
    EXPECT_EQ(status, 0) << command;
}

} // namespace
} // namespace velmo
