// A Wayland compositor that offers one output and a way to tell its power, wlroots' output power
// control or kwin's DPMS (the second argument: wlroots or kwin), and nothing else, so a test can turn
// the output off and on (no headless compositor here can). Told on standard input:
//   off | on      the output's power mode; every control or DPMS object at that moment hears of it
//   hold | release   another client holds wlroots' power control, so every new one fails
//   withdraw      the power global goes away; a client that lets go of what it bound of it is told
//                 as "released" and the interface's name
// It prints "ready" once its socket (named by the first argument) takes clients.
#include <wayland-server.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kde-dpms-server.h"
#include "wlr-output-power-management-unstable-v1-server.h"

namespace {

struct Compositor {
    bool off = false;
    bool heldElsewhere = false;
    wl_global* power = nullptr;         // the power global while it is offered
    std::vector<wl_resource*> controls; // wlroots' power controls
    std::vector<wl_resource*> dpms;     // kwin's DPMS objects
};

Compositor compositor;

void destroyResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

// A request that destroys an object the client bound, or made, of the power global.
void releaseResource(wl_client*, wl_resource* resource) {
    std::printf("released %s\n", wl_resource_get_class(resource));
    std::fflush(stdout);
    wl_resource_destroy(resource);
}

void setMode(wl_client*, wl_resource*, std::uint32_t) {}

const struct zwlr_output_power_v1_interface controlImplementation = {setMode, destroyResource};

void forgetControl(wl_resource* resource) { std::erase(compositor.controls, resource); }

std::uint32_t wlrootsMode() { return compositor.off ? ZWLR_OUTPUT_POWER_V1_MODE_OFF : ZWLR_OUTPUT_POWER_V1_MODE_ON; }

void getOutputPower(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
    wl_resource* control =
        wl_resource_create(client, &zwlr_output_power_v1_interface, wl_resource_get_version(manager), id);
    wl_resource_set_implementation(control, &controlImplementation, nullptr, forgetControl);
    if (compositor.heldElsewhere) return zwlr_output_power_v1_send_failed(control);
    compositor.controls.push_back(control);
    zwlr_output_power_v1_send_mode(control, wlrootsMode());
}

const struct zwlr_output_power_manager_v1_interface managerImplementation = {getOutputPower, releaseResource};

void bindManager(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* manager = wl_resource_create(client, &zwlr_output_power_manager_v1_interface, int(version), id);
    wl_resource_set_implementation(manager, &managerImplementation, nullptr, nullptr);
}

void setDpms(wl_client*, wl_resource*, std::uint32_t) {}

const struct org_kde_kwin_dpms_interface dpmsImplementation = {setDpms, releaseResource};

void forgetDpms(wl_resource* resource) { std::erase(compositor.dpms, resource); }

void sendDpmsMode(wl_resource* dpms) {
    org_kde_kwin_dpms_send_mode(dpms, compositor.off ? ORG_KDE_KWIN_DPMS_MODE_OFF : ORG_KDE_KWIN_DPMS_MODE_ON);
    org_kde_kwin_dpms_send_done(dpms);
}

void getDpms(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
    wl_resource* dpms = wl_resource_create(client, &org_kde_kwin_dpms_interface, wl_resource_get_version(manager), id);
    wl_resource_set_implementation(dpms, &dpmsImplementation, nullptr, forgetDpms);
    compositor.dpms.push_back(dpms);
    org_kde_kwin_dpms_send_supported(dpms, 1);
    sendDpmsMode(dpms);
}

const struct org_kde_kwin_dpms_manager_interface dpmsManagerImplementation = {getDpms};

void bindDpmsManager(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* manager = wl_resource_create(client, &org_kde_kwin_dpms_manager_interface, int(version), id);
    wl_resource_set_implementation(manager, &dpmsManagerImplementation, nullptr, nullptr);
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
        compositor.off = command == "off";
        for (wl_resource* control : compositor.controls) zwlr_output_power_v1_send_mode(control, wlrootsMode());
        for (wl_resource* dpms : compositor.dpms) sendDpmsMode(dpms);
    } else if (command == "hold" || command == "release") {
        compositor.heldElsewhere = command == "hold";
    } else if (command == "withdraw" && compositor.power) {
        // Clients hear of it now; the global itself goes with the compositor.
        wl_global_remove(compositor.power);
    }
    std::printf("done %s\n", command.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string protocol = argv[2];
    wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0) return 1;
    wl_global_create(display, &wl_output_interface, 2, nullptr, bindOutput);
    if (protocol == "wlroots")
        compositor.power = wl_global_create(display, &zwlr_output_power_manager_v1_interface, 1, nullptr, bindManager);
    else
        compositor.power = wl_global_create(display, &org_kde_kwin_dpms_manager_interface, 1, nullptr, bindDpmsManager);
    wl_event_loop_add_fd(wl_display_get_event_loop(display), 0, WL_EVENT_READABLE, readCommand, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
