/*
 * Compares the exact address built for a view name, so a change in escaping or query order fails
 * here.
 */
#include <gtest/gtest.h>

#include "surface/wallpaper_surface.hpp"

namespace velmo {
namespace {

TEST(EntryUrl, CarriesTheViewSoAFormReaderGetsItBack) {
    struct Case {
        std::string view;
        const char* url;
    };
    // A form reader turns a bare + into a space, so a plus in the name has to travel as %2B and a
    // space as %20.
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

} // namespace
} // namespace velmo
