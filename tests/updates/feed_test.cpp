#include "updates/feed.hpp"

#include <gtest/gtest.h>

#include "feed_json.hpp"
#include "updates/package_name.hpp"

namespace velmo::updates {
namespace {

using testing::FeedFields;

TEST(FeedTest, ReadsEveryMember) {
    FeedFields fields;
    fields.sha256 = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    const auto reading = readFeed(fields.json());
    ASSERT_TRUE(reading.feed) << reading.problem;
    EXPECT_EQ(reading.feed->version, *Version::parse("0.2.0"));
    EXPECT_EQ(reading.feed->releaseNotes, "Smoother water.");
    EXPECT_EQ(reading.feed->packageUrl, "https://updates.example.org/velmo_0.2.0_amd64.deb");
    EXPECT_EQ(reading.feed->packageFileName, "update-0.2.0.deb");
    ASSERT_EQ(reading.feed->sha256.size(), 32u);
    EXPECT_EQ(reading.feed->sha256[1], 0x11);
    EXPECT_EQ(reading.feed->sha256[31], 0xff);
    EXPECT_EQ(reading.feed->signature, platform::Bytes(64, 0));
}

TEST(FeedTest, ReleaseNotesAreOptionalAndUnknownMembersIgnored) {
    FeedFields fields;
    fields.releaseNotes.reset();
    auto json = fields.json();
    json.insert(1, "\"minimumSystem\":{\"kernel\":6},");
    const auto reading = readFeed(json);
    ASSERT_TRUE(reading.feed) << reading.problem;
    EXPECT_EQ(reading.feed->releaseNotes, "");
}

TEST(FeedTest, LongReleaseNotesAreCutAtACharacterBoundary) {
    FeedFields fields;
    fields.releaseNotes = std::string(maxReleaseNotesSize - 1, 'a') + "\xc3\xa9" + std::string(500, 'b');
    const auto reading = readFeed(fields.json());
    ASSERT_TRUE(reading.feed) << reading.problem;
    EXPECT_EQ(reading.feed->releaseNotes, std::string(maxReleaseNotesSize - 1, 'a') + "…");
}

TEST(FeedTest, RefusesAnythingMalformed) {
    const auto with = [](auto change) {
        FeedFields fields;
        change(fields);
        return fields.json();
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not JSON", "version: 0.2.0"},
        {"truncated", FeedFields{}.json().substr(0, 40)},
        {"an array", "[" + FeedFields{}.json() + "]"},
        {"a string", "\"0.2.0\""},
        {"no version", with([](FeedFields& f) { f.version.reset(); })},
        {"no package", with([](FeedFields& f) { f.packageUrl.reset(); })},
        {"no digest", with([](FeedFields& f) { f.sha256.reset(); })},
        {"no signature", with([](FeedFields& f) { f.signature.reset(); })},
        {"version as number", R"({"version":2,"packageURL":"https://x.org/a.deb","sha256":")" + testing::zeroDigest +
                                  R"(","signature":")" + testing::zeroSignature + "\"}"},
        {"version with letters", with([](FeedFields& f) { f.version = "0.2.0-beta"; })},
        {"package over plain http", with([](FeedFields& f) { f.packageUrl = "http://updates.example.org/v.deb"; })},
        {"package over file", with([](FeedFields& f) { f.packageUrl = "file:///tmp/v.deb"; })},
        {"package of a runnable type", with([](FeedFields& f) { f.packageUrl = "https://x.org/velmo.AppImage"; })},
        {"package script", with([](FeedFields& f) { f.packageUrl = "https://x.org/install.sh"; })},
        {"package without type", with([](FeedFields& f) { f.packageUrl = "https://x.org/download"; })},
        {"short digest", with([](FeedFields& f) { f.sha256 = std::string(62, '0'); })},
        {"digest not hex", with([](FeedFields& f) { f.sha256 = std::string(63, '0') + "g"; })},
        {"signature too short", with([](FeedFields& f) { f.signature = std::string(84, 'A') + "=="; })},
        {"signature not base64", with([](FeedFields& f) { f.signature = std::string(86, '*') + "=="; })},
        {"too large", with([](FeedFields& f) { f.releaseNotes = std::string(maxFeedSize, 'x'); })},
    };
    for (const auto& [name, json] : cases) {
        const auto reading = readFeed(json);
        EXPECT_FALSE(reading.feed) << name;
        EXPECT_FALSE(reading.problem.empty()) << name;
    }
}

TEST(PackageNameTest, OnlyTheTypeComesFromTheAddress) {
    const auto version = *Version::parse("1.4.0");
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    for (const auto& [url, name] : {
             Case{"https://x.org/velmo_1.4.0_amd64.deb", "update-1.4.0.deb"},
             Case{"https://x.org/dl/Velmo.RPM?sig=abc#top", "update-1.4.0.rpm"},
             Case{"https://x.org/velmo.flatpak", "update-1.4.0.flatpak"},
             Case{"https://x.org/../../../../home/u/.bashrc.deb", "update-1.4.0.deb"},
             Case{"https://x.org/a%2F..%2F..%2Fevil.deb", "update-1.4.0.deb"},
             Case{"https://x.org/velmo.deb.sh", std::nullopt},
             Case{"https://x.org/.deb", "update-1.4.0.deb"},
             Case{"https://x.org/", std::nullopt},
         }) {
        EXPECT_EQ(packageFileName(url, version), name) << url;
    }
}

} // namespace
} // namespace velmo::updates
