/*
 * Builds sway's layout tree as JSON text and checks whether the windows read from it cover a given
 * screen area. Small helpers nest into each other: rectangles go into windows, windows into
 * workspaces, workspaces into outputs and outputs into a root. The tests pass that text through
 * readSwayTree and ask swayCovers about one output's rectangle, so no running compositor is
 * needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk/wayland/sway_tree.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

// The helpers paste text together without escaping or checking it. rect(640, 0, 640, 720) gives
// {"x":640,"y":0,"width":640,"height":720}.
std::string rect(int x, int y, int width, int height) {
    return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"width":)" + std::to_string(width) +
           R"(,"height":)" + std::to_string(height) + "}";
}

// A window as sway describes it, with the flag it sets on windows that are drawn.
std::string window(const std::string& area, bool visible = true) {
    return R"({"type":"con","rect":)" + area + R"(,"pid":42,"visible":)" + (visible ? "true" : "false") +
           R"(,"nodes":[],"floating_nodes":[]})";
}

// The tiled and floating arguments are the insides of JSON arrays: an empty string makes an empty
// array, and several windows need the caller to put commas between them.
std::string workspace(const std::string& name, const std::string& area, const std::string& tiled,
                      const std::string& floating = "") {
    return R"({"type":"workspace","name":")" + name + R"(","rect":)" + area + R"(,"nodes":[)" + tiled +
           R"(],"floating_nodes":[)" + floating + "]}";
}

// The current argument must equal the name of one of the workspaces for that workspace to count as
// shown.
std::string output(const std::string& name, const std::string& area, const std::string& current,
                   const std::string& workspaces) {
    return R"({"type":"output","name":")" + name + R"(","rect":)" + area + R"(,"current_workspace":")" + current +
           R"(","nodes":[)" + workspaces + "]}";
}

// The root with sway's scratchpad output and the outputs given.
std::string tree(const std::string& outputs) {
    // The scratchpad's floating window is marked visible and fills the first output's rectangle.
    // Counting it there would make even an empty workspace look covered.
    return R"({"type":"root","rect":)" + rect(0, 0, 2560, 720) + R"(,"nodes":[)" +
           output("__i3", rect(0, 0, 2560, 720), "",
                  workspace("__i3_scratch", rect(0, 0, 2560, 720), "", window(rect(0, 0, 1280, 720)))) +
           "," + outputs + "]}";
}

const std::string screen = rect(0, 0, 1280, 720);

std::string firstOutput(const std::string& tiled, const std::string& floating = "") {
    return tree(output("HEADLESS-1", screen, "1", workspace("1", screen, tiled, floating)));
}

struct TreeCase {
    const char* name;
    std::string json;
    bool covered;
};

TEST(SwayCovers, TheVisibleWindowsOfTheCurrentWorkspaceByTheirRectangles) {
    // This must stay equal to the rectangle in screen, because swayCovers picks the output by its
    // area.
    const Rect area{{0, 0}, {1280, 720}};
    // The gap cases bracket the tolerance: two windows of 630 by 710 fill about 97% of 1280 by 720
    // and count as covering, while one of 1220 by 660 fills about 87% and does not. In the bar
    // case the window fills its workspace of 690 rows, which is enough although the output has
    // 720.
    const std::vector<TreeCase> cases = {
        {"an empty workspace", firstOutput(""), false},
        {"one tiled window", firstOutput(window(screen)), true},
        {"two tiled halves", firstOutput(window(rect(0, 0, 640, 720)) + "," + window(rect(640, 0, 640, 720))), true},
        {"a tab hidden behind another is not counted",
         firstOutput(window(rect(0, 0, 640, 720)) + "," + window(rect(640, 0, 640, 720), false)), false},
        {"a small floating window", firstOutput("", window(rect(400, 200, 300, 200))), false},
        {"a floating window over the whole output", firstOutput("", window(screen)), true},
        {"gaps of 10 pixels inside and 5 at the edges",
         firstOutput(window(rect(5, 5, 630, 710)) + "," + window(rect(645, 5, 630, 710))), true},
        {"gaps of 30 pixels", firstOutput(window(rect(30, 30, 1220, 660))), false},
        {"a bar's strip left out of the workspace",
         tree(output("HEADLESS-1", screen, "1", workspace("1", rect(0, 0, 1280, 690), window(rect(0, 0, 1280, 690))))),
         true},
        {"windows on a workspace that is not shown",
         tree(output("HEADLESS-1", screen, "1",
                     workspace("1", screen, "") + "," + workspace("2", screen, window(screen)))),
         false},
        {"a window on another output",
         tree(output("HEADLESS-1", screen, "1", workspace("1", screen, "")) + "," +
              output("HEADLESS-2", rect(1280, 0, 1280, 720), "2",
                     workspace("2", rect(1280, 0, 1280, 720), window(rect(1280, 0, 1280, 720))))),
         false},
        {"windows nested in split containers",
         firstOutput(R"({"type":"con","rect":)" + screen + R"(,"nodes":[)" + window(rect(0, 0, 1280, 360)) + "," +
                     window(rect(0, 360, 1280, 360)) + R"(],"floating_nodes":[]})"),
         true},
        {"not a tree", "[]", false},
        {"not JSON", "i3-ipc", false},
    };
    // The last two inputs must come through readSwayTree without an exception and simply cover
    // nothing.
    for (const auto& c : cases) EXPECT_EQ(swayCovers(readSwayTree(c.json), area), c.covered) << c.name;
}

TEST(SwayCovers, TheOutputIsFoundByItsArea) {
    const auto outputs =
        readSwayTree(tree(output("HEADLESS-1", screen, "1", workspace("1", screen, "")) + "," +
                          output("HEADLESS-2", rect(1280, 0, 1280, 720), "2",
                                 workspace("2", rect(1280, 0, 1280, 720), window(rect(1280, 0, 1280, 720))))));
    ASSERT_EQ(outputs.size(), 2U); // the scratchpad is left out
    EXPECT_TRUE(swayCovers(outputs, Rect{{1280, 0}, {1280, 720}}));
    // Neither output has this rectangle, so the answer is false rather than that of the output
    // sharing its origin.
    EXPECT_FALSE(swayCovers(outputs, Rect{{0, 0}, {1024, 600}}));
}

} // namespace
} // namespace velmo::gtk
