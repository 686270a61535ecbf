#pragma once

#include <string_view>
#include <vector>

#include "platform/gtk/window/other_windows.hpp"

namespace velmo::gtk {

// One output of sway's tree as far as coverage goes.
struct SwayOutput {
    platform::Rect area; // the output in the layout
    // Its current workspace's visible windows (tiled, floating or fullscreen), all on a shown workspace;
    // the work area is that workspace's, the output less the exclusive zones of panels.
    OtherWindows windows;
};

// The outputs of sway's answer to get_tree (its JSON text); none when the text is not such a tree.
std::vector<SwayOutput> readSwayTree(std::string_view json);

// Whether the visible windows of the output at `area` hide its desktop. Panels keep their strips for
// themselves and draw over the wallpaper there, so only the workspace's area must be covered; gaps
// that tiling leaves between windows or at the edges count as covered up to a few pixels wide, as a
// wallpaper seen only through such slits is not worth its frames.
bool swayCovers(const std::vector<SwayOutput>& outputs, platform::Rect area);

} // namespace velmo::gtk
