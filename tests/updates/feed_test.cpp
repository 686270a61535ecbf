/*
 * Feeds JSON text through the real JSON reader and address parser and checks what comes out as a
 * feed, then tests the manifest form and the package file name on their own. FeedFields and
 * ManifestFields start out valid, so a test changes one member and serialises the result. The
 * manifest is a text inside the JSON, and the version, type, size and digest are taken from it
 * alone. The file name in turn is made from that version and type.
 */
#include "updates/feed.hpp"

#include <gtest/gtest.h>

#include "feed_json.hpp"
#include "platform/gtk/updates/guri_address_parser.hpp"
#include "platform/gtk/updates/json_glib_reader.hpp"
#include "updates/manifest.hpp"
#include "updates/package_name.hpp"

namespace velmo::updates {
namespace {

using testing::FeedFields;
using testing::ManifestFields;

const gtk::JsonGlibReader reader;
const gtk::GUriAddressParser parser;

// Supplies the shared reader and parser, so a test states only the JSON and the address rule. The
// policy is a temporary that lasts until the call returns.
FeedReading readFeed(std::string_view json, AddressRule rule) {
    return updates::readFeed(json, reader, AddressPolicy{parser, rule});
}
// Uses the application's strict rule; the loopback test calls readFeed directly because it needs
// both rules.
FeedReading read(const FeedFields& fields) { return readFeed(fields.json(), AddressRule{}); }

TEST(FeedTest, ReadsEveryMemberAndTheManifestInside) {
    FeedFields fields;
    // The digits run from 00 to ff in steps of 11, twice, so byte 1 is 0x11 and byte 31 is 0xff. A
    // digest of equal bytes would hide a shifted or reversed decoding.
    fields.release.sha256 = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const auto reading = read(fields);
    ASSERT_TRUE(reading.feed) << reading.problem;
    const Feed& feed = *reading.feed;
    EXPECT_EQ(feed.manifestText, fields.release.text());
    EXPECT_EQ(feed.manifest.version, *Version::parse("0.2.0"));
    EXPECT_EQ(feed.manifest.type, "deb");
    EXPECT_EQ(feed.manifest.size, 19u);
    ASSERT_EQ(feed.manifest.sha256.size(), 32u);
    EXPECT_EQ(feed.manifest.sha256[1], 0x11);
    EXPECT_EQ(feed.manifest.sha256[31], 0xff);
    // The 88 base64 characters form 22 groups of three bytes, less two for the padding, which
    // gives 64.
    EXPECT_EQ(feed.signature, platform::Bytes(64, 0));
    EXPECT_EQ(feed.releaseNotes, "Smoother water.");
    EXPECT_EQ(feed.packageUrl, "https://updates.example.org/velmo_0.2.0_amd64.deb");
    EXPECT_EQ(feed.packageFileName, "update-0.2.0.deb");
}

TEST(FeedTest, OnlyTheManifestNamesTheReleaseWhateverElseTheFeedSays) {
    FeedFields fields;
    fields.release.version = "0.1.5";
    fields.release.type = "rpm";
    // The address names version 9.9.9 and a deb while the manifest says 0.1.5 and rpm. The feed is
    // still read, because the address is not compared with the manifest.
    fields.packageUrl = "https://x.org/velmo_9.9.9_amd64.deb";
    fields.extraMembers = R"("version":"9.9.9","sha256":"ff","minimumSystem":{"kernel":6})";
    fields.releaseNotes.reset();
    const auto reading = read(fields);
    ASSERT_TRUE(reading.feed) << reading.problem;
    EXPECT_EQ(reading.feed->manifest.version, *Version::parse("0.1.5"));
    EXPECT_EQ(reading.feed->packageFileName, "update-0.1.5.rpm") << "the stored name comes from signed text only";
    // Release notes are optional: a feed without them is read and gives an empty text, unlike one
    // without a manifest, signature or package address.
    EXPECT_EQ(reading.feed->releaseNotes, "");
}

TEST(FeedTest, LongReleaseNotesAreCutAtACharacterBoundary) {
    FeedFields fields;
    // The two-byte é starts on the last byte within the limit, so a cut by bytes alone would leave
    // half a character. The whole character goes, and the ellipsis is added on top of the limit
    // rather than counted in it.
    fields.releaseNotes = std::string(maxReleaseNotesSize - 1, 'a') + "\xc3\xa9" + std::string(500, 'b');
    const auto reading = read(fields);
    ASSERT_TRUE(reading.feed) << reading.problem;
    EXPECT_EQ(reading.feed->releaseNotes, std::string(maxReleaseNotesSize - 1, 'a') + "…");
}

TEST(FeedTest, RefusesAnythingMalformed) {
    // Applies one change to an otherwise valid feed, so that a refusal can be put down to that
    // change.
    const auto with = [](auto change) {
        FeedFields fields;
        change(fields);
        return fields.json();
    };
    // The object case is written by hand because FeedFields can only write members as strings. The
    // oversized case fills the notes alone with maxFeedSize characters, and the rest of the JSON
    // takes it past the limit.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not JSON", "manifest: 0.2.0"},
        {"truncated", FeedFields{}.json().substr(0, 40)},
        {"an array", "[" + FeedFields{}.json() + "]"},
        {"a string", "\"0.2.0\""},
        {"no manifest", with([](FeedFields& f) { f.withManifest = false; })},
        {"no package", with([](FeedFields& f) { f.packageUrl.reset(); })},
        {"no signature", with([](FeedFields& f) { f.signature.reset(); })},
        {"manifest as object", R"({"manifest":{"version":"0.2.0"},"packageURL":"https://x.org/a.deb","signature":")" +
                                   testing::zeroSignature + "\"}"},
        {"manifest not in its form", with([](FeedFields& f) { f.manifest = "version=0.2.0\n"; })},
        {"package over plain http", with([](FeedFields& f) { f.packageUrl = "http://updates.example.org/v.deb"; })},
        {"package over plain http on loopback", with([](FeedFields& f) { f.packageUrl = "http://127.0.0.1/v.deb"; })},
        {"package over file", with([](FeedFields& f) { f.packageUrl = "file:///tmp/v.deb"; })},
        {"package behind user information", with([](FeedFields& f) { f.packageUrl = "https://a@b@x.org/v.deb"; })},
        {"signature too short", with([](FeedFields& f) { f.signature = std::string(84, 'A') + "=="; })},
        {"signature not base64", with([](FeedFields& f) { f.signature = std::string(86, '*') + "=="; })},
        {"too large", with([](FeedFields& f) { f.releaseNotes = std::string(maxFeedSize, 'x'); })},
    };
    for (const auto& [name, json] : cases) {
        const auto reading = readFeed(json, AddressRule{});
        EXPECT_FALSE(reading.feed) << name;
        // A refusal must also carry a reason, since the caller has nothing else to report.
        EXPECT_FALSE(reading.problem.empty()) << name;
    }
}

TEST(FeedTest, PlainHttpOnLoopbackOnlyWhereTheRuleAllowsIt) {
    FeedFields fields;
    fields.packageUrl = "http://127.0.0.1:8080/v.deb";
    EXPECT_FALSE(readFeed(fields.json(), AddressRule{}).feed);
    EXPECT_TRUE(readFeed(fields.json(), AddressRule{true}).feed);
}

// The signature covers the manifest as text, so the reader takes one spelling only: fixed header,
// fixed line order, a closing line feed and nothing after it.
TEST(ManifestTest, ReadsOnlyItsExactForm) {
    const auto changed = [](auto change) {
        ManifestFields fields;
        change(fields);
        return fields.text();
    };
    const std::string good = ManifestFields{}.text();
    // Without this check the refusals below could all pass merely because the unchanged manifest
    // was refused too.
    ASSERT_TRUE(readManifest(good));
    // The size past 64 bits is ten times 2^64, which would wrap round to 0 in careless arithmetic.
    // Capitals in the digest are refused here although decodeHex accepts them.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another header", "velmo update 2\n" + good.substr(good.find('\n') + 1)},
        {"no final line feed", good.substr(0, good.size() - 1)},
        {"carriage returns", changed([](ManifestFields& f) { f.version = "0.2.0\r"; })},
        {"a line more", good + "notes=hi\n"},
        {"lines in another order",
         "velmo update 1\ntype=deb\nversion=0.2.0\nsize=19\nsha256=" + testing::zeroDigest + "\n"},
        {"spaces around", changed([](ManifestFields& f) { f.version = " 0.2.0"; })},
        {"version with letters", changed([](ManifestFields& f) { f.version = "0.2.0-beta"; })},
        {"runnable type", changed([](ManifestFields& f) { f.type = "AppImage"; })},
        {"type in capitals", changed([](ManifestFields& f) { f.type = "DEB"; })},
        {"script", changed([](ManifestFields& f) { f.type = "sh"; })},
        {"size zero", changed([](ManifestFields& f) { f.size = "0"; })},
        {"size with a leading zero", changed([](ManifestFields& f) { f.size = "019"; })},
        {"negative size", changed([](ManifestFields& f) { f.size = "-19"; })},
        {"size past the limit", changed([](ManifestFields& f) { f.size = std::to_string(maxPackageSize + 1); })},
        {"size past 64 bits", changed([](ManifestFields& f) { f.size = "184467440737095516160"; })},
        {"short digest", changed([](ManifestFields& f) { f.sha256 = std::string(62, '0'); })},
        {"digest in capitals", changed([](ManifestFields& f) { f.sha256 = std::string(63, '0') + "A"; })},
        {"digest not hex", changed([](ManifestFields& f) { f.sha256 = std::string(63, '0') + "g"; })},
    };
    for (const auto& [name, text] : cases) EXPECT_FALSE(readManifest(text)) << name;
    // The limit itself is still allowed; one byte more is refused in the table above.
    EXPECT_EQ(readManifest(changed([](ManifestFields& f) { f.size = std::to_string(maxPackageSize); }))->size,
              maxPackageSize);
}

TEST(PackageNameTest, MadeFromTheVersionAndAnInstallableType) {
    EXPECT_EQ(packageFileName(*Version::parse("1.4.0"), "flatpak"), "update-1.4.0.flatpak");
    // The type becomes the file's extension, so the match is exact. A looser one would let
    // "deb.sh" change the kind of file or "../deb" change its folder.
    for (const char* type : {"deb", "rpm", "flatpak", "snap"}) EXPECT_TRUE(isInstallableType(type)) << type;
    for (const char* type : {"", "Deb", "sh", "AppImage", "desktop", "deb.sh", "../deb"})
        EXPECT_FALSE(isInstallableType(type)) << type;
}

} // namespace
} // namespace velmo::updates
