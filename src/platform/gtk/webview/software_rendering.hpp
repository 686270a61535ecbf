#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gtk/runtime/process_environment.hpp"

namespace velmo::gtk {

// A workaround, not a fix of anyone's bug: no upstream report is filed, as both parts are how WebKit and
// Mesa work, and no version is known to change them. Seen with WebKitGTK 2.50.x on Debian 12 (Mesa 22.3)
// wherever WebGL is drawn by the CPU (Mesa's llvmpipe or softpipe: no GPU, or a driver that fell back):
// WebKit's accelerated compositing then costs several times what the page draws, and llvmpipe starts a
// rasterizer thread per core whose waiting costs more than it gains on a small screen. The figures
// behind both are in docs/performance.md ("What Velmo does where no GPU draws").

// Mesa's name for the driver of a display that draws on the CPU.
bool isSoftwareDriver(std::string_view mesaDriverName);

// Rasterizer threads for the web process, from the screen's size in pixels: 16 per 1920x1080 of screen,
// at least 4 and never more than the cores.
unsigned rasterizerThreads(unsigned cores, double screenPixels);

// What rendering in software changes, given the cores, the screen's pixels and the value the user
// already gave each variable (an empty text when unset): a user's own choice is kept, and WebKit reads
// the user's compositing variable itself.
struct SoftwareRenderingChoice {
    std::optional<std::string> rasterizerThreads; // LP_NUM_THREADS for the web process; none: the user's
    bool compositingOff = false;                  // turn WebKit's accelerated compositing off
};
SoftwareRenderingChoice softwareRenderingChoice(unsigned cores, double screenPixels, std::string_view userThreads,
                                                std::string_view userCompositing);

// How the web views render, decided once at start.
struct WebRendering {
    bool acceleratedCompositing = true;
    // What the workaround did, for the log; none where rendering is on a GPU.
    std::optional<std::string> line;
};

// Looks at the machine once and, when rendering is in software (no GPU device node at all, or EGL's
// default display is Mesa's and names its software driver), sets the rasterizer threads that the web
// process inherits. Nothing changes where a GPU draws, or where that cannot be told. Runs at the top
// of main, as it changes the environment (see ProcessEnvironment); the screen is the first one.
WebRendering settleWebRendering(double screenPixels, const ProcessEnvironment& environment);

} // namespace velmo::gtk
