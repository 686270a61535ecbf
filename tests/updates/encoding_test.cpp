/*
 * Checks that hex and base64 text decodes to exact bytes, and that anything but the strict form
 * gives no result.
 */
#include "updates/encoding.hpp"

#include <gtest/gtest.h>

namespace velmo::updates {
namespace {

using platform::bytesOf;

TEST(EncodingTest, DecodesHexInEitherCase) {
    EXPECT_EQ(decodeHex("00ff7Fa0"), (platform::Bytes{0x00, 0xff, 0x7f, 0xa0}));
    EXPECT_EQ(decodeHex(""), platform::Bytes{});
    for (const char* text : {"0", "0g", "0x00", " 00", "00 ", "-1"}) EXPECT_FALSE(decodeHex(text)) << text;
}

TEST(EncodingTest, DecodesCanonicalBase64Only) {
    EXPECT_EQ(decodeBase64("TWFu"), bytesOf("Man"));
    EXPECT_EQ(decodeBase64("TWE="), bytesOf("Ma"));
    EXPECT_EQ(decodeBase64("TQ=="), bytesOf("M"));
    EXPECT_EQ(decodeBase64("+/+/"), (platform::Bytes{0xfb, 0xff, 0xbf}));
    EXPECT_EQ(decodeBase64(""), platform::Bytes{});
    // Missing padding, stray characters, URL-safe letters, padding inside, non-zero spare bits.
    for (const char* text : {"TQ", "TWE", "TW E=", "TWE=\n", "-_-_", "T=E=", "TQ===", "====", "TR==", "TWF="}) {
        // TR== would drop to the same "M" as TQ==: R is 17 and Q is 16, and they differ only in
        // the four spare bits. Refusing it leaves one spelling for each byte string.
        EXPECT_FALSE(decodeBase64(text)) << text;
    }
}

} // namespace
} // namespace velmo::updates
