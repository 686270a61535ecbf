/*
 * Pins which texts parse as a URL, how the parts read back, and how a URL is assembled from
 * components. A refusal in either direction is an empty result, so the tables assert that a result
 * exists before they read its parts. Parsing wants text that is already escaped, while building
 * does the escaping itself.
 */
#include <gtest/gtest.h>

#include "platform/url.hpp"

namespace velmo::platform {
namespace {

TEST(Url, ParsesTheParts) {
    const auto url = Url::parse("orvane://app/tessary/index.html?app=1&view=shot#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "orvane");
    EXPECT_EQ(url->host(), "app");
    EXPECT_EQ(url->path(), "/tessary/index.html");
    EXPECT_EQ(url->percentEncodedQuery(), "app=1&view=shot");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->string(), "orvane://app/tessary/index.html?app=1&view=shot#top");
}

// Decoding turns %2F into a slash and %2e%2E into "..", which stays unresolved, so code that maps
// path() to files has to handle such segments itself. The root "/" keeps its slash and doubled
// slashes are not merged.
TEST(Url, PathIsDecodedAndLosesAFinalSlash) {
    struct Case {
        const char* url;
        const char* path;
    };
    const Case cases[] = {
        {"orvane://app/", "/"},
        {"orvane://app", ""},
        {"orvane://app/tessary/", "/tessary"},
        {"orvane://app//tessary//a.js", "//tessary//a.js"},
        {"orvane://app/a%2Fb/%2e%2E/c", "/a/b/../c"},
        {"orvane://app/caf%C3%A9.png", "/caf\xC3\xA9.png"},
        {"orvane://app/%zz", nullptr},
        {"orvane://app/a b", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = Url::parse(c.url);
        // A null path marks text that must not parse at all: a broken escape such as %zz, or a raw
        // space.
        if (!c.path) {
            EXPECT_FALSE(url) << c.url;
            continue;
        }
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->path(), c.path) << c.url;
    }
}

// The host keeps its letter case and the brackets of an IPv6 literal, but not user information or
// port. Code that compares hosts must fold case itself.
TEST(Url, HostAsWrittenOrNone) {
    EXPECT_EQ(Url::parse("orvane://APP/x")->host(), "APP");
    EXPECT_EQ(Url::parse("http://user@example.org:8080/x")->host(), "example.org");
    EXPECT_EQ(Url::parse("http://example.org:8080/x")->port(), 8080);
    EXPECT_EQ(Url::parse("http://[::1]:80/")->host(), "[::1]");
    EXPECT_EQ(Url::parse("orvane:///x")->host(), std::nullopt);
    EXPECT_EQ(Url::parse("orvane:x")->host(), std::nullopt);
    EXPECT_FALSE(Url::parse("no scheme"));
    EXPECT_FALSE(Url::parse("1x://a"));
}

TEST(Url, APortIsDigitsOnlyUpTo65535) {
    // An empty port after the colon parses and reads as no port, unlike 0, which is a value.
    // Leading zeros stay decimal, so 00080 is 80, and the twenty-digit case is too large even for
    // 64 bits.
    const struct {
        const char* url;
        std::optional<int> port;
        bool parses;
    } cases[] = {
        {"orvane://app:0/x", 0, true},
        {"orvane://app:65535/x", 65535, true},
        {"orvane://app:00080/x", 80, true},
        {"orvane://app:/x", std::nullopt, true},
        {"orvane://app:-1/x", std::nullopt, false},
        {"orvane://app:-0/x", std::nullopt, false},
        {"orvane://app:+80/x", std::nullopt, false},
        {"orvane://app:65536/x", std::nullopt, false},
        {"orvane://app:99999999999999999999/x", std::nullopt, false},
        {"orvane://app:8a/x", std::nullopt, false},
        {"orvane://app:0x50/x", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto url = Url::parse(c.url);
        ASSERT_EQ(bool(url), c.parses) << c.url;
        if (url) {
            EXPECT_EQ(url->port(), c.port) << c.url;
        }
    }
}

TEST(UrlComponents, QueryValuesSurviveFormDecoding) {
    const UrlComponents components{"orvane", "app", "/tessary/index.html",
                                   std::vector<QueryItem>{{"app", "1"}, {"view", "a+b&c=d #%\xC3\xA9/?"}}};
    const auto url = components.url();
    ASSERT_TRUE(url);
    // Slash and question mark stay bare because a query may contain them; the characters that
    // would split or end the value are escaped.
    EXPECT_EQ(url->string(), "orvane://app/tessary/index.html?app=1&view=a%2Bb%26c%3Dd%20%23%25%C3%A9/?");
}

TEST(UrlComponents, RefusesPartsThatCannotFormAUrl) {
    EXPECT_FALSE((UrlComponents{"", "app", "/", std::nullopt}.url()));
    EXPECT_FALSE((UrlComponents{"orvane", "a/b", "/", std::nullopt}.url()));
    EXPECT_FALSE((UrlComponents{"orvane", "app", "relative", std::nullopt}.url()));
    // A space in a component is escaped, whereas Url::parse refuses the same space in finished
    // text.
    EXPECT_EQ((UrlComponents{"orvane", "app", "/a b", std::nullopt}.url()->string()), "orvane://app/a%20b");
}

} // namespace
} // namespace velmo::platform
