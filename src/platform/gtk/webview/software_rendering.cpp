#include "platform/gtk/webview/software_rendering.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace velmo::gtk {
namespace {

// Measured with the default scene on a 15-core machine with llvmpipe: at 1920x1080 four threads draw
// its frames as fast as fifteen, for far less CPU; more only add threads waiting for each other.
constexpr unsigned mostRasterizerThreads = 4;

bool hasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// Any node through which a GPU driver could draw: Mesa's render and card nodes, NVIDIA's own.
bool hasGpuDeviceNodes() {
    if (g_file_test("/dev/nvidiactl", G_FILE_TEST_EXISTS)) return true;
    GDir* folder = g_dir_open("/dev/dri", 0, nullptr);
    if (!folder) return false;
    bool found = false;
    while (const char* name = g_dir_read_name(folder))
        if (g_str_has_prefix(name, "renderD") || g_str_has_prefix(name, "card")) found = true;
    g_dir_close(folder);
    return found;
}

// The driver Mesa picks for drawing without a window (what the web process does), or an empty
// text when EGL is not Mesa's or cannot say.
std::string mesaDriverName() {
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) return {};
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return {};
    std::string name;
    auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(eglGetProcAddress("eglGetDisplayDriverName"));
    if (driverName && hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_MESA_query_driver"))
        if (const char* found = driverName(display)) name = found;
    eglTerminate(display);
    return name;
}

bool rendersInSoftware() {
    // Without a device node no GPU driver can load, and asking EGL would only load the software one.
    return !hasGpuDeviceNodes() || isSoftwareDriver(mesaDriverName());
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

unsigned rasterizerThreads(unsigned cores) { return std::clamp(cores, 1u, mostRasterizerThreads); }

std::vector<EnvironmentVariable> softwareRenderingEnvironment(unsigned cores, std::string_view userThreads,
                                                              std::string_view userCompositing) {
    std::vector<EnvironmentVariable> variables;
    if (userThreads.empty()) variables.push_back({"LP_NUM_THREADS", std::to_string(rasterizerThreads(cores))});
    // Without accelerated compositing WebKit paints the canvas into the page on the CPU, which costs a
    // fraction of compositing it through the software renderer.
    if (userCompositing.empty()) variables.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", "1"});
    return variables;
}

void prepareWebProcessEnvironment() {
    static const bool prepared = [] {
        if (!rendersInSoftware()) return false;
        for (const auto& [name, value] : softwareRenderingEnvironment(
                 g_get_num_processors(), variable("LP_NUM_THREADS"), variable("WEBKIT_DISABLE_COMPOSITING_MODE")))
            g_setenv(name.c_str(), value.c_str(), TRUE);
        return true;
    }();
    (void)prepared;
}

} // namespace velmo::gtk
