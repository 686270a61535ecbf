/*
 * Turns the feed's JSON text into a Feed, or into a sentence saying what was wrong. readFeed
 * checks the size and has the reader split the object into text members; readFeedObject then
 * checks the members and fills the Feed. The first failed check ends the reading, so a Feed is
 * never handed out half filled.
 */
#include "updates/feed.hpp"

#include "updates/encoding.hpp"
#include "updates/package_name.hpp"

namespace velmo::updates {
namespace {

// Keeps the rule of FeedReading that a problem comes without a feed.
FeedReading refuse(std::string problem) { return FeedReading{std::nullopt, std::move(problem)}; }

using Members = std::map<std::string, std::string>;

// The member's text; none when it is missing or not a JSON string.
std::optional<std::string> textMember(const Members& members, const char* name) {
    const auto found = members.find(name);
    if (found == members.end()) return std::nullopt;
    return found->second;
}

// Cuts at a character boundary; JSON text is valid UTF-8.
std::string shortened(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte to be cut. While it is a UTF-8 continuation byte (10xxxxxx), the
    // cut moves back to the start of that character, which is dropped whole. A three-byte
    // character starting at byte 1999 is thus cut at 1999, not 2000. The ellipsis comes on top of
    // the limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "…";
}

FeedReading readFeedObject(const Members& object, const AddressPolicy& addresses) {
    const auto manifestText = textMember(object, "manifest");
    const auto signatureText = textMember(object, "signature");
    const auto packageUrl = textMember(object, "packageURL");
    // Release notes are not among the required members; without them the feed is still read.
    if (!manifestText || !signatureText || !packageUrl) return refuse("a required text member is missing");

    const auto manifest = readManifest(*manifestText);
    if (!manifest) return refuse("the manifest is not in its form");
    const auto signature = decodeBase64(*signatureText);
    // This checks the length alone, not whether the signature fits the manifest.
    if (!signature || signature->size() != ed25519SignatureSize) return refuse("the signature is not 64 bytes");
    if (!isAllowedUpdateAddress(*packageUrl, addresses))
        return refuse("the package address is not one the update rules allow");

    Feed feed;
    // The text is kept beside the parsed manifest because the signature covers these exact bytes.
    feed.manifestText = *manifestText;
    feed.manifest = *manifest;
    feed.signature = *signature;
    feed.packageUrl = *packageUrl;
    feed.releaseNotes = shortened(textMember(object, "releaseNotes").value_or(""), maxReleaseNotesSize);
    feed.packageFileName = packageFileName(manifest->version, manifest->type);
    return FeedReading{std::move(feed), {}};
}

} // namespace

FeedReading readFeed(std::string_view json, const JsonReader& reader, const AddressPolicy& addresses) {
    if (json.empty()) return refuse("the feed is empty");
    if (json.size() > maxFeedSize) return refuse("the feed is too large");
    const auto reading = reader.readObject(json);
    if (!reading.members) return refuse("the feed is " + reading.problem);
    return readFeedObject(*reading.members, addresses);
}

} // namespace velmo::updates
