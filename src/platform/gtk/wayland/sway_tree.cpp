/*
 * Turns the JSON of sway's tree into one `SwayOutput` for each real output, then answers coverage
 * from those. The walk goes from the root to outputs, to their workspaces, and down the containers
 * of the current workspace only. Values are copied out of the JSON nodes, so the result does not
 * depend on the parser, which is freed on return. Missing members give null, zero or an empty
 * rectangle instead of failing the whole tree.
 */
#include "platform/gtk/wayland/sway_tree.hpp"

#include <json-glib/json-glib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/rect_arithmetic.hpp"

namespace velmo::gtk {
namespace {

// A slit of up to twice this between two windows, or of this at an edge, counts as covered.
constexpr double gapAllowance = 10;

// Null when the member is absent, JSON null or not a string, so callers must test before
// comparing.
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

// An absent rectangle gives an empty one, and an absent number counts as 0: x 1920 and width 1280
// alone give an area at (1920, 0), 1280 wide and 0 high.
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
void collectVisibleWindows(JsonObject* node, std::vector<OtherWindow>& windows) {
    // A node that is not marked visible adds nothing itself, but its children are still searched,
    // since a container need not carry the mark its windows do.
    if (json_object_has_member(node, "visible") && json_object_get_boolean_member(node, "visible")) {
        OtherWindow window;
        // Only the area and the workspace flag are set; active, fullscreen and maximised keep
        // their defaults, so a window counts here by the space it takes.
        window.area = rectOf(node);
        window.onShownWorkspace = true;
        windows.push_back(window);
    }
    forEachChild(node, [&windows](JsonObject* child) { collectVisibleWindows(child, windows); });
}

SwayOutput readOutput(JsonObject* output) {
    SwayOutput read{rectOf(output), {}};
    // Stands in until the current workspace is found; without one the output keeps its whole area
    // and no windows.
    read.windows.workArea = read.area;
    read.windows.gapAllowance = gapAllowance;
    const char* current = text(output, "current_workspace");
    forEachChild(output, [&](JsonObject* workspace) {
        const char* name = text(workspace, "name");
        // With `current_workspace` "2" and workspaces "1" and "2", only "2" passes. Windows on the
        // others must not count, as they are not on screen.
        if (!isType(workspace, "workspace") || !current || !name || std::strcmp(name, current) != 0) return;
        read.windows.workArea = rectOf(workspace);
        collectVisibleWindows(workspace, read.windows.windows);
    });
    return read;
}

} // namespace

std::vector<SwayOutput> readSwayTree(std::string_view json) {
    g_autoptr(JsonParser) parser = json_parser_new();
    // The size is passed along because a string view need not end in a zero.
    if (!json_parser_load_from_data(parser, json.data(), gssize(json.size()), nullptr)) return {};
    JsonNode* root = json_parser_get_root(parser);
    if (!root || !JSON_NODE_HOLDS_OBJECT(root)) return {};
    std::vector<SwayOutput> outputs;
    forEachChild(json_node_get_object(root), [&outputs](JsonObject* output) {
        // The scratchpad is an output of sway's own, never shown.
        const char* name = text(output, "name");
        // An output without a name is kept; only the exact scratchpad name is left out.
        if (isType(output, "output") && !(name && std::strcmp(name, "__i3") == 0))
            outputs.push_back(readOutput(output));
    });
    return outputs;
}

// The output is found by its area, not by a handle, because the tree knows nothing of this
// client's `wl_output` objects. An area that matches no output counts as not covered.
bool swayCovers(const std::vector<SwayOutput>& outputs, platform::Rect area) {
    const auto output = std::find_if(outputs.begin(), outputs.end(), [area](const SwayOutput& candidate) {
        return platform::sameArea(candidate.area, area);
    });
    return output != outputs.end() && hidesScreen(output->windows, {nullptr, output->area});
}

} // namespace velmo::gtk
