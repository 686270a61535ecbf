/*
 * Runs the address rule under two policies that share one parser: the application's, which takes
 * https only, and the tests', which also takes plain http to this machine. Most tests go through
 * the overload that parses the text itself; the last one passes in an address already parsed, as
 * the fetcher would have it. Both overloads have to agree, or an address could pass one check and
 * be refused by the other.
 */
#include "updates/address_policy.hpp"

#include <gtest/gtest.h>

#include "platform/gtk/updates/guri_address_parser.hpp"

namespace velmo::updates {
namespace {

// The rule on addresses as the fetcher's own parser reads them.
const gtk::GUriAddressParser parser;
// The parser is defined above the policies because objects at namespace scope in one file are
// initialised in order of definition.
const AddressPolicy application{parser, AddressRule{}};
const AddressPolicy tests{parser, AddressRule{true}};

TEST(AddressPolicyTest, HttpsAnywhere) {
    for (const char* url : {"https://updates.example.org/feed.json", "HTTPS://example.org/x", "https://10.0.0.1/f",
                            "https://example.org:8443/f", "https://[::1]/f"}) {
        EXPECT_TRUE(isAllowedUpdateAddress(url, application)) << url;
        EXPECT_TRUE(isAllowedUpdateAddress(url, tests)) << url;
    }
}

TEST(AddressPolicyTest, PlainHttpOnlyOnLoopbackAndOnlyWhereTheRuleAllowsIt) {
    for (const char* url : {"http://127.0.0.1:8080/feed.json", "http://127.1.2.3/feed.json", "http://localhost/f",
                            "http://LocalHost:9/f", "http://[::1]:8080/feed.json"}) {
        EXPECT_TRUE(isAllowedUpdateAddress(url, tests)) << url;
        EXPECT_FALSE(isAllowedUpdateAddress(url, application)) << url;
    }
}

TEST(AddressPolicyTest, RefusesWhatIsNotHttpsOrIsReadTwoWays) {
    for (const char* url : {"http://updates.example.org/feed.json",
                            "http://128.0.0.1/f",
                            "http://127.0.0.1.evil.org/f",
                            "http://localhost.evil.org/f",
                            "http://0127.0.0.1/f",
                            "http://127.0.0/f",
                            "http://127.0.0.256/f",
                            "http://[::2]/f",
                            "http://[::ffff:127.0.0.1]/f",
                            "ftp://127.0.0.1/f",
                            "file:///etc/passwd",
                            "https:///feed.json",
                            "https:feed.json",
                            "feed.json",
                            "",
                            "https://exa mple.org/f",
                            "http://evil.org#@127.0.0.1/",
                            "http://127.0.0.1@evil.org/",
                            "https://a@b@example.org/",
                            "https://user@example.org/",
                            "https://@example.org/",
                            "https://example.org\\@evil.org/",
                            "https://example.org\\feed.json",
                            "https://ex%61mple.org/",
                            "https://example.org:-1/",
                            "https://example.org:0/",
                            "https://example.org:65536/",
                            "https://example.org:+443/",
                            "https://[fe80::1%25eth0]/",
                            "https://\xc3\x84.example/",
                            "https://example.org/a b",
                            "https://example.org/a\\b",
                            "https://example.org/\"x\"",
                            "https://example.org/\x01"}) {
        EXPECT_FALSE(isAllowedUpdateAddress(url, tests)) << url;
        EXPECT_FALSE(isAllowedUpdateAddress(url, application)) << url;
    }
}

TEST(AddressPolicyTest, AnAddressTheFetcherParsedFollowsTheSameRule) {
    // The fourth value marks user information and the fifth a loopback host. When left out here,
    // neither is claimed for the address.
    const ParsedAddress loopbackIp{"http", "::1", 80, false, true};
    EXPECT_TRUE(isAllowedUpdateAddress("http://[::1]/f", loopbackIp, tests.rule));
    EXPECT_FALSE(isAllowedUpdateAddress("http://[::1]/f", loopbackIp, application.rule));
    EXPECT_TRUE(isAllowedUpdateAddress("https://example.org/f", {"https", "example.org", 443}, application.rule));
    EXPECT_FALSE(isAllowedUpdateAddress("http://example.org/f", {"http", "example.org", 80}, tests.rule));
    EXPECT_FALSE(isAllowedUpdateAddress("https:///f", {"https", "", 443}, tests.rule));
    // What the parser says counts: a host it does not call loopback is not one.
    EXPECT_FALSE(isAllowedUpdateAddress("http://127.0.0.1/f", {"http", "127.0.0.1", 80}, tests.rule));
    // The parsed form carries user information only as a flag, and that flag alone is enough to
    // refuse an https address.
    EXPECT_FALSE(isAllowedUpdateAddress("https://u@example.org/f", {"https", "example.org", 443, true}, tests.rule));
}

} // namespace
} // namespace velmo::updates
