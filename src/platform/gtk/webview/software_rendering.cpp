#include "platform/gtk/webview/software_rendering.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace velmo::gtk {
namespace {

constexpr double fullHdPixels = 1920.0 * 1080.0;
constexpr double threadsPerFullHd = 16;
constexpr unsigned fewestRasterizerThreads = 4;

bool hasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// Any node through which a GPU driver could draw: the kernel's DRM render and card nodes, and the
// nodes of drivers that bring their own GL (NVIDIA, Mali, PowerVR).
bool hasGpuDeviceNodes() {
    constexpr std::array<const char*, 4> ownNodes{"/dev/nvidiactl", "/dev/nvidia0", "/dev/mali0", "/dev/pvr_sync"};
    for (const char* node : ownNodes)
        if (g_file_test(node, G_FILE_TEST_EXISTS)) return true;
    GDir* folder = g_dir_open("/dev/dri", 0, nullptr);
    if (!folder) return false;
    bool found = false;
    while (const char* name = g_dir_read_name(folder))
        if (g_str_has_prefix(name, "renderD") || g_str_has_prefix(name, "card")) found = true;
    g_dir_close(folder);
    return found;
}

// Whether EGL's default display draws on the CPU: only when Mesa's own EGL answers and names its
// software driver. Another vendor's EGL, or one that cannot say, counts as a GPU.
bool defaultDisplayDrawsInSoftware() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    bool software = false;
    const char* vendor = eglQueryString(display, EGL_VENDOR);
    auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(eglGetProcAddress("eglGetDisplayDriverName"));
    if (vendor && std::strcmp(vendor, "Mesa Project") == 0 && driverName &&
        hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_MESA_query_driver"))
        if (const char* name = driverName(display)) software = isSoftwareDriver(name);
    eglTerminate(display);
    return software;
}

bool rendersInSoftware() {
    // Without a device node no GPU driver can draw; asking EGL then would only load the software one.
    return !hasGpuDeviceNodes() || defaultDisplayDrawsInSoftware();
}

std::string_view variable(const char* name) {
    const char* value = g_getenv(name);
    return value ? value : "";
}

} // namespace

bool isSoftwareDriver(std::string_view mesaDriverName) {
    constexpr std::array<std::string_view, 4> software{"swrast", "kms_swrast", "softpipe", "llvmpipe"};
    return std::find(software.begin(), software.end(), mesaDriverName) != software.end();
}

unsigned rasterizerThreads(unsigned cores, double screenPixels) {
    const auto wanted = static_cast<unsigned>(std::ceil(std::max(screenPixels, 0.0) / fullHdPixels * threadsPerFullHd));
    return std::clamp(std::max(wanted, fewestRasterizerThreads), 1u, std::max(cores, 1u));
}

std::vector<EnvironmentVariable> softwareRenderingEnvironment(unsigned cores, double screenPixels,
                                                              std::string_view userThreads,
                                                              std::string_view userCompositing) {
    std::vector<EnvironmentVariable> variables;
    if (userThreads.empty())
        variables.push_back({"LP_NUM_THREADS", std::to_string(rasterizerThreads(cores, screenPixels))});
    // Without accelerated compositing WebKit paints the canvas into the page on the CPU, which costs a
    // fraction of compositing it through the software renderer.
    if (userCompositing.empty()) variables.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", "1"});
    return variables;
}

void prepareWebProcessEnvironment(double screenPixels) {
    static const bool prepared = [screenPixels] {
        if (!rendersInSoftware()) return false;
        for (const auto& [name, value] :
             softwareRenderingEnvironment(g_get_num_processors(), screenPixels, variable("LP_NUM_THREADS"),
                                          variable("WEBKIT_DISABLE_COMPOSITING_MODE")))
            g_setenv(name.c_str(), value.c_str(), TRUE);
        return true;
    }();
    (void)prepared;
}

} // namespace velmo::gtk
