/*
 * Reads the text members of a JSON object into a map, or returns no map and a reason. Parsing and
 * the check of the root come first, so members are copied only from a real object.
 */
#include "platform/gtk/updates/json_glib_reader.hpp"

#include <json-glib/json-glib.h>

namespace velmo::gtk {
namespace {

bool holdsText(JsonNode* node) {
    return JSON_NODE_HOLDS_VALUE(node) && json_node_get_value_type(node) == G_TYPE_STRING;
}

updates::JsonTextMembers textMembersOf(JsonObject* object) {
    std::map<std::string, std::string> members;
    JsonObjectIter iterator;
    json_object_iter_init(&iterator, object);
    const char* name = nullptr;
    JsonNode* node = nullptr;
    while (json_object_iter_next(&iterator, &name, &node)) {
        // Members of other types are skipped without an error: {"a":"x","b":1} yields only "a".
        // The string is copied because the parser owns the original.
        if (holdsText(node)) members[name] = json_node_get_string(node);
    }
    return updates::JsonTextMembers{std::move(members), {}};
}

} // namespace

updates::JsonTextMembers JsonGlibReader::readObject(std::string_view json) const {
    g_autoptr(JsonParser) parser = json_parser_new_immutable();
    g_autoptr(GError) error = nullptr;
    // The length is passed because a string_view need not end in a NUL.
    if (!json_parser_load_from_data(parser, json.data(), static_cast<gssize>(json.size()), &error)) {
        return {std::nullopt, std::string("not JSON: ") + (error != nullptr ? error->message : "unreadable")};
    }
    JsonNode* root = json_parser_get_root(parser);
    // Input without any value can leave the root null, so that is tested before its type.
    if (root == nullptr || !JSON_NODE_HOLDS_OBJECT(root)) return {std::nullopt, "not a JSON object"};
    return textMembersOf(json_node_get_object(root));
}

} // namespace velmo::gtk
