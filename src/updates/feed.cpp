#include "updates/feed.hpp"

#include <json-glib/json-glib.h>

#include "updates/encoding.hpp"
#include "updates/package_name.hpp"

namespace velmo::updates {
namespace {

FeedReading refuse(std::string problem) { return FeedReading{std::nullopt, std::move(problem)}; }

// The member's text; none when it is missing or not a JSON string.
std::optional<std::string> textMember(JsonObject* object, const char* name) {
    JsonNode* node = json_object_get_member(object, name);
    if (node == nullptr || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING) {
        return std::nullopt;
    }
    return std::string(json_node_get_string(node));
}

// Cuts at a character boundary; json-glib hands out valid UTF-8 only.
std::string shortened(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "…";
}

FeedReading readFeedObject(JsonObject* object, AddressRule rule) {
    const auto manifestText = textMember(object, "manifest");
    const auto signatureText = textMember(object, "signature");
    const auto packageUrl = textMember(object, "packageURL");
    if (!manifestText || !signatureText || !packageUrl) return refuse("a required text member is missing");

    const auto manifest = readManifest(*manifestText);
    if (!manifest) return refuse("the manifest is not in its form");
    const auto signature = decodeBase64(*signatureText);
    if (!signature || signature->size() != ed25519SignatureSize) return refuse("the signature is not 64 bytes");
    if (!isAllowedUpdateAddress(*packageUrl, rule))
        return refuse("the package address is not one the update rules allow");

    Feed feed;
    feed.manifestText = *manifestText;
    feed.manifest = *manifest;
    feed.signature = *signature;
    feed.packageUrl = *packageUrl;
    feed.releaseNotes = shortened(textMember(object, "releaseNotes").value_or(""), maxReleaseNotesSize);
    feed.packageFileName = packageFileName(manifest->version, manifest->type);
    return FeedReading{std::move(feed), {}};
}

} // namespace

FeedReading readFeed(std::string_view json, AddressRule rule) {
    if (json.empty()) return refuse("the feed is empty");
    if (json.size() > maxFeedSize) return refuse("the feed is too large");
    g_autoptr(JsonParser) parser = json_parser_new_immutable();
    g_autoptr(GError) error = nullptr;
    if (!json_parser_load_from_data(parser, json.data(), static_cast<gssize>(json.size()), &error)) {
        return refuse(std::string("not JSON: ") + (error != nullptr ? error->message : "unreadable"));
    }
    JsonNode* root = json_parser_get_root(parser);
    if (root == nullptr || !JSON_NODE_HOLDS_OBJECT(root)) return refuse("the feed is not a JSON object");
    return readFeedObject(json_node_get_object(root), rule);
}

} // namespace velmo::updates
