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

} // namespace

bool isSoftwareDriver(std::string_view mesaDriverName) {
    constexpr std::array<std::string_view, 4> software{"swrast", "kms_swrast", "softpipe", "llvmpipe"};
    return std::find(software.begin(), software.end(), mesaDriverName) != software.end();
}

unsigned rasterizerThreads(unsigned cores, double screenPixels) {
    const auto wanted = static_cast<unsigned>(std::ceil(std::max(screenPixels, 0.0) / fullHdPixels * threadsPerFullHd));
    return std::clamp(std::max(wanted, fewestRasterizerThreads), 1u, std::max(cores, 1u));
}

SoftwareRenderingChoice softwareRenderingChoice(unsigned cores, double screenPixels, std::string_view userThreads,
                                                std::string_view userCompositing) {
    SoftwareRenderingChoice choice;
    if (userThreads.empty()) choice.rasterizerThreads = std::to_string(rasterizerThreads(cores, screenPixels));
    // Without accelerated compositing WebKit paints the canvas into the page on the CPU, which costs a
    // fraction of compositing it through the software renderer.
    choice.compositingOff = userCompositing.empty();
    return choice;
}

WebRendering settleWebRendering(double screenPixels, const ProcessEnvironment& environment) {
    if (!rendersInSoftware()) return {};
    const auto choice = softwareRenderingChoice(g_get_num_processors(), screenPixels, environment.rasterizerThreads,
                                                environment.compositingMode);
    if (choice.rasterizerThreads) setForChildren("LP_NUM_THREADS", *choice.rasterizerThreads);
    return {!choice.compositingOff,
            "rendering in software: " +
                (choice.rasterizerThreads ? *choice.rasterizerThreads + " rasterizer threads"
                                          : "LP_NUM_THREADS=" + environment.rasterizerThreads + " as set") +
                (choice.compositingOff
                     ? ", accelerated compositing off"
                     : ", WEBKIT_DISABLE_COMPOSITING_MODE=" + environment.compositingMode + " as set")};
}

} // namespace velmo::gtk
