#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo::gtk {

// Where WebGL is drawn by the CPU (Mesa's llvmpipe or softpipe: no GPU, or a driver that fell back),
// WebKit's accelerated compositing costs several times what the page draws, and llvmpipe starts a
// rasterizer thread per core whose waiting costs more than it gains. Both are settled through the
// environment that the web process inherits, before the first web view starts it.

// Mesa's name for the driver of a display that draws on the CPU.
bool isSoftwareDriver(std::string_view mesaDriverName);

// Rasterizer threads for the web process, from the screen's size in pixels: at 800x450 four threads
// draw 60 frames a second for less CPU a frame than fifteen; at 1920x1080 every thread fewer than the
// machine's 15 cost frames (24 a second at 4, 26-27 at 8, 30 at 15) without saving CPU a frame. So
// 16 threads per 1920x1080 of screen, at least 4 and never more than the cores.
unsigned rasterizerThreads(unsigned cores, double screenPixels);

// The variables to set for rendering in software, given the cores, the screen's pixels and the value
// the user already gave each variable (an empty text when unset): a user's own choice is kept.
struct EnvironmentVariable {
    std::string name;
    std::string value;
};
std::vector<EnvironmentVariable> softwareRenderingEnvironment(unsigned cores, double screenPixels,
                                                              std::string_view userThreads,
                                                              std::string_view userCompositing);

// Looks at the machine once and, when rendering is in software, sets the variables: where there is
// no GPU device node at all, or where EGL's default display is Mesa's and names its software driver.
// Nothing changes where a GPU draws, or where that cannot be told. The screen is the web view's
// first frame.
void prepareWebProcessEnvironment(double screenPixels);

} // namespace velmo::gtk
