#include "platform/gtk/wayland/sway_tree.hpp"

#include <json-glib/json-glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gtk/window/occlusion_geometry.hpp"

namespace velmo::gtk {
namespace {

// A slit of up to twice this between two windows, or of this at an edge, counts as covered.
constexpr double gapAllowance = 10;

const char* text(JsonObject* node, const char* member) {
    JsonNode* value = json_object_get_member(node, member);
    return value && JSON_NODE_HOLDS_VALUE(value) && json_node_get_value_type(value) == G_TYPE_STRING
               ? json_node_get_string(value)
               : nullptr;
}

bool isType(JsonObject* node, const char* type) {
    const char* found = text(node, "type");
    return found && std::strcmp(found, type) == 0;
}

platform::Rect rectOf(JsonObject* node) {
    JsonObject* rect = json_object_has_member(node, "rect") ? json_object_get_object_member(node, "rect") : nullptr;
    if (!rect) return {};
    const auto number = [rect](const char* member) {
        return json_object_has_member(rect, member) ? double(json_object_get_int_member(rect, member)) : 0.0;
    };
    return {{number("x"), number("y")}, {number("width"), number("height")}};
}

// Calls `visit` with each child of a node: its tiled and its floating children.
template <typename Visit>
void forEachChild(JsonObject* node, Visit visit) {
    for (const char* member : {"nodes", "floating_nodes"}) {
        JsonNode* list = json_object_get_member(node, member);
        if (!list || !JSON_NODE_HOLDS_ARRAY(list)) continue;
        JsonArray* children = json_node_get_array(list);
        for (guint index = 0; index < json_array_get_length(children); ++index) {
            JsonNode* child = json_array_get_element(children, index);
            if (JSON_NODE_HOLDS_OBJECT(child)) visit(json_node_get_object(child));
        }
    }
}

// sway marks each window that is drawn: on a shown workspace, and not a hidden tab or stack entry or
// behind a fullscreen one.
void collectVisibleWindows(JsonObject* node, std::vector<platform::Rect>& windows) {
    if (json_object_has_member(node, "visible") && json_object_get_boolean_member(node, "visible"))
        windows.push_back(rectOf(node));
    forEachChild(node, [&windows](JsonObject* child) { collectVisibleWindows(child, windows); });
}

SwayOutput readOutput(JsonObject* output) {
    SwayOutput read{rectOf(output), rectOf(output), {}};
    const char* current = text(output, "current_workspace");
    forEachChild(output, [&](JsonObject* workspace) {
        const char* name = text(workspace, "name");
        if (!isType(workspace, "workspace") || !current || !name || std::strcmp(name, current) != 0) return;
        read.workspaceArea = rectOf(workspace);
        collectVisibleWindows(workspace, read.windows);
    });
    return read;
}

bool sameArea(platform::Rect a, platform::Rect b) {
    const auto near = [](double x, double y) { return std::abs(x - y) < 0.5; };
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) && near(a.size.width, b.size.width) &&
           near(a.size.height, b.size.height);
}

platform::Rect grown(platform::Rect rect, double by) {
    return {{rect.origin.x - by, rect.origin.y - by}, {rect.size.width + 2 * by, rect.size.height + 2 * by}};
}

} // namespace

std::vector<SwayOutput> readSwayTree(std::string_view json) {
    std::unique_ptr<JsonParser, decltype(&g_object_unref)> parser(json_parser_new(), g_object_unref);
    if (!json_parser_load_from_data(parser.get(), json.data(), gssize(json.size()), nullptr)) return {};
    JsonNode* root = json_parser_get_root(parser.get());
    if (!root || !JSON_NODE_HOLDS_OBJECT(root)) return {};
    std::vector<SwayOutput> outputs;
    forEachChild(json_node_get_object(root), [&outputs](JsonObject* output) {
        // The scratchpad is an output of sway's own, never shown.
        const char* name = text(output, "name");
        if (isType(output, "output") && !(name && std::strcmp(name, "__i3") == 0))
            outputs.push_back(readOutput(output));
    });
    return outputs;
}

bool swayCovers(const std::vector<SwayOutput>& outputs, platform::Rect area) {
    const auto output = std::find_if(outputs.begin(), outputs.end(),
                                     [area](const SwayOutput& candidate) { return sameArea(candidate.area, area); });
    if (output == outputs.end() || output->windows.empty()) return false;
    std::vector<platform::Rect> covers;
    for (const auto& window : output->windows) covers.push_back(grown(window, gapAllowance));
    return isFullyCovered(output->workspaceArea, covers);
}

} // namespace velmo::gtk
