// A Wayland compositor that offers one output and wlroots' output power control and nothing else,
// so a test can turn the output off and on (no headless compositor here can). Told on standard input:
//   off | on      the output's power mode; every control held at that moment hears of it
//   hold | release   another client holds the power control, so every new one fails
// It prints "ready" once its socket (named by the first argument) takes clients.
#include <wayland-server.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wlr-output-power-management-unstable-v1-server.h"

namespace {

struct Compositor {
    std::uint32_t mode = ZWLR_OUTPUT_POWER_V1_MODE_ON;
    bool heldElsewhere = false;
    std::vector<wl_resource*> controls;
};

Compositor compositor;

void destroyResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

void setMode(wl_client*, wl_resource*, std::uint32_t) {}

const struct zwlr_output_power_v1_interface controlImplementation = {setMode, destroyResource};

void forgetControl(wl_resource* resource) {
    auto& controls = compositor.controls;
    std::erase(controls, resource);
}

void getOutputPower(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
    wl_resource* control =
        wl_resource_create(client, &zwlr_output_power_v1_interface, wl_resource_get_version(manager), id);
    wl_resource_set_implementation(control, &controlImplementation, nullptr, forgetControl);
    if (compositor.heldElsewhere) return zwlr_output_power_v1_send_failed(control);
    compositor.controls.push_back(control);
    zwlr_output_power_v1_send_mode(control, compositor.mode);
}

const struct zwlr_output_power_manager_v1_interface managerImplementation = {getOutputPower, destroyResource};

void bindManager(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* manager = wl_resource_create(client, &zwlr_output_power_manager_v1_interface, int(version), id);
    wl_resource_set_implementation(manager, &managerImplementation, nullptr, nullptr);
}

void releaseOutput(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

const struct wl_output_interface outputImplementation = {releaseOutput};

void bindOutput(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* output = wl_resource_create(client, &wl_output_interface, int(version), id);
    wl_resource_set_implementation(output, &outputImplementation, nullptr, nullptr);
    wl_output_send_geometry(output, 0, 0, 340, 190, WL_OUTPUT_SUBPIXEL_NONE, "fake", "fake",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 1280, 720, 60000);
    if (version >= 2) wl_output_send_done(output);
}

int readCommand(int, std::uint32_t, void* display) {
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) {
        wl_display_terminate(static_cast<wl_display*>(display));
        return 0;
    }
    const std::string command(line, std::strcspn(line, "\n"));
    if (command == "off" || command == "on") {
        compositor.mode = command == "off" ? ZWLR_OUTPUT_POWER_V1_MODE_OFF : ZWLR_OUTPUT_POWER_V1_MODE_ON;
        for (wl_resource* control : compositor.controls) zwlr_output_power_v1_send_mode(control, compositor.mode);
    } else if (command == "hold" || command == "release") {
        compositor.heldElsewhere = command == "hold";
    }
    std::printf("done %s\n", command.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0) return 1;
    wl_global_create(display, &wl_output_interface, 2, nullptr, bindOutput);
    wl_global_create(display, &zwlr_output_power_manager_v1_interface, 1, nullptr, bindManager);
    wl_event_loop_add_fd(wl_display_get_event_loop(display), 0, WL_EVENT_READABLE, readCommand, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
