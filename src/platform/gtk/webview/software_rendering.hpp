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

// Rasterizer threads for the web process: enough for the frame times measured at full-screen
// sizes, and never more than the machine has.
unsigned rasterizerThreads(unsigned cores);

// The variables to set, given whether rendering is in software and the value the user already
// gave each (an empty text when unset): a user's own choice is kept.
struct EnvironmentVariable {
    std::string name;
    std::string value;
};
std::vector<EnvironmentVariable> softwareRenderingEnvironment(unsigned cores, std::string_view userThreads,
                                                              std::string_view userCompositing);

// Looks at the machine once and, when rendering is in software, sets the variables: where there is
// no GPU device node at all, or where EGL's default display is Mesa's and names its software driver.
// Nothing changes where a GPU draws, or where that cannot be told.
void prepareWebProcessEnvironment();

} // namespace velmo::gtk
