// Pack-file names: SHA-256 of the asset path's bytes as they are, in lower-case hex, plus ".pack".

#include <gtest/gtest.h>

#include "assets/pack_name.hpp"

namespace velmo {
namespace {

TEST(PackFileName, IsTheDigestOfTheUnchangedPathBytes) {
    // Digests from an independent SHA-256 (Python's hashlib).
    const struct {
        const char* path;
        const char* digest;
    } cases[] = {
        {"tessary/index.html", "ac97c35d7d07f8e90888aba970e1c55f0efa8816932bda6a205ac281751ddb09"},
        {"tessary/Index.html", "aeae7ffd5c93236ffb66bc045cd92ccaf50b0498d38209ddc0664c3c57a26579"},
        {"tessary/caf\xc3\xa9.txt", "0d04a7367870618c58ee84310e903d7aad95dc5b3b42b82332c372364d6d5481"},
        {"tessary/cafe\xcc\x81.txt", "68fb4eb55e7a2be558aa2739362905672c323ac4701f55d94eb52e80c246c062"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& c : cases) EXPECT_EQ(packFileName(c.path).value(), std::string(c.digest) + ".pack") << c.path;
}

TEST(PackFileName, IsSixtyNineCharactersOfLowerCaseHex) {
    const std::string name = packFileName("tessary/models/a.glb").value();
    ASSERT_EQ(name.size(), 69u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u);
    EXPECT_TRUE(name.ends_with(".pack"));
}

} // namespace
} // namespace velmo
