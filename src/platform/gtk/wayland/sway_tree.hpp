#pragma once

#include <string_view>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// One output of sway's tree as far as coverage goes.
struct SwayOutput {
    platform::Rect area;                 // the output in the layout
    platform::Rect workspaceArea;        // its current workspace: the output less the exclusive zones of panels
    std::vector<platform::Rect> windows; // that workspace's visible windows: tiled, floating or fullscreen
};

// The outputs of sway's answer to get_tree (its JSON text); none when the text is not such a tree.
std::vector<SwayOutput> readSwayTree(std::string_view json);

// Whether the visible windows of the output at `area` hide its desktop. Panels keep their strips for
// themselves and draw over the wallpaper there, so only the workspace's area must be covered; gaps
// that tiling leaves between windows or at the edges count as covered up to a few pixels wide, as a
// wallpaper seen only through such slits is not worth its frames.
bool swayCovers(const std::vector<SwayOutput>& outputs, platform::Rect area);

} // namespace velmo::gtk
