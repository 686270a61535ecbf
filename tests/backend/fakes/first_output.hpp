/*
 * Finds and binds the first wl_output that a Wayland compositor announces, or returns null if it
 * announces none.
 */
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace velmo::gtk::testing {

// The compositor's first output, bound for a monitor to ask about.
inline wl_output* firstOutput(wl_display* display) {
    wl_output* output = nullptr;
    static constexpr wl_registry_listener listener{
        [](void* found, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
            auto*& output = *static_cast<wl_output**>(found);
            if (!output && std::strcmp(interface, wl_output_interface.name) == 0)
                output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &output);
    // The compositor announces its existing globals before this roundtrip returns, so output is
    // settled here. The registry can then go, as the bound output does not depend on it.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    return output;
}

} // namespace velmo::gtk::testing
