#include "updates/address_policy.hpp"

#include <gtest/gtest.h>

namespace velmo::updates {
namespace {

TEST(AddressPolicyTest, HttpsAnywherePlainHttpOnlyOnLoopback) {
    for (const char* url : {"https://updates.example.org/feed.json", "HTTPS://example.org/x", "https://10.0.0.1/f",
                            "http://127.0.0.1:8080/feed.json", "http://127.1.2.3/feed.json", "http://localhost/f",
                            "http://LocalHost:9/f", "http://[::1]:8080/feed.json"}) {
        EXPECT_TRUE(isAllowedUpdateAddress(url)) << url;
    }
    for (const char* url :
         {"http://updates.example.org/feed.json", "http://128.0.0.1/f", "http://127.0.0.1.evil.org/f",
          "http://localhost.evil.org/f", "http://0127.0.0.1/f", "http://127.0.0/f", "http://127.0.0.256/f",
          "http://[::2]/f", "http://[::ffff:127.0.0.1]/f", "ftp://127.0.0.1/f", "file:///etc/passwd",
          "https:///feed.json", "https:feed.json", "feed.json", "", "https://exa mple.org/f",
          "http://evil.org#@127.0.0.1/", "http://127.0.0.1@evil.org/"}) {
        EXPECT_FALSE(isAllowedUpdateAddress(url)) << url;
    }
}

TEST(AddressPolicyTest, EndpointsFromAnotherParserFollowTheSameRule) {
    EXPECT_TRUE(isAllowedEndpoint("http", "::1"));
    EXPECT_TRUE(isAllowedEndpoint("https", "example.org"));
    EXPECT_FALSE(isAllowedEndpoint("http", "example.org"));
    EXPECT_FALSE(isAllowedEndpoint("https", ""));
}

} // namespace
} // namespace velmo::updates
