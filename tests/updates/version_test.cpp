/*
 * Checks how version strings parse, compare and keep their text. A failed parse tests as false,
 * and the comparison tests dereference the result directly, so their strings must be ones that
 * parse.
 */
#include "updates/version.hpp"

#include <gtest/gtest.h>

namespace velmo::updates {
namespace {

TEST(VersionTest, ParsesOnlyDottedNumbers) {
    for (const char* text : {"0", "1.2.3", "0.10.0", "2026.12.31", "007.1", "123456789.0"}) {
        EXPECT_TRUE(Version::parse(text)) << text;
    }
    // The last entry has ten digits in one number and is refused, while nine digits pass in the
    // list above.
    for (const char* text : {"", ".", "1.", ".1", "1..2", "1.2a", "v1.2", "1.2-beta", " 1.2", "1.2 ", "-1.0", "+1",
                             "1,2", "1234567890.0"}) {
        EXPECT_FALSE(Version::parse(text)) << text;
    }
}

TEST(VersionTest, ComparesNumberByNumber) {
    struct Case {
        const char* older;
        const char* newer;
    };
    // Plain text order would put 1.10 before 1.9, because '1' sorts below '9'.
    for (const auto& [older, newer] : {Case{"0.9.1", "0.10.0"}, Case{"1.9", "1.10"}, Case{"1.2", "1.2.1"},
                                       Case{"0.1.0", "0.2.0"}, Case{"9.99.999", "10.0.0"}, Case{"1.0.9", "1.1"}}) {
        EXPECT_LT(*Version::parse(older), *Version::parse(newer)) << older << " < " << newer;
        EXPECT_GT(*Version::parse(newer), *Version::parse(older)) << newer << " > " << older;
    }
}

TEST(VersionTest, MissingTrailingNumbersAndLeadingZerosDoNotMatter) {
    EXPECT_EQ(*Version::parse("1.2"), *Version::parse("1.2.0"));
    EXPECT_EQ(*Version::parse("1"), *Version::parse("1.0.0.0"));
    EXPECT_EQ(*Version::parse("01.002"), *Version::parse("1.2"));
    // Equality ignores the leading zeros, but the text keeps them.
    EXPECT_EQ(Version::parse("01.002")->text(), "01.002");
}

} // namespace
} // namespace velmo::updates
