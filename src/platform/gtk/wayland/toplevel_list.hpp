#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/gtk/wayland/window_coverage.hpp"

struct wl_output;
struct wl_array;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace velmo::gtk {

// What the compositor tells of one toplevel window of another client.
struct ToplevelState {
    bool activated = false;
    bool fullscreen = false;
    bool maximized = false;
    bool minimized = false;
    std::vector<const wl_output*> outputs;
};

// Whether that toplevel hides the desktop of `output`: the active window, fullscreen or maximised,
// not minimised, shown on that output. Only the active one counts because the compositor also lists
// the windows of workspaces that are not shown.
bool coversOutput(const ToplevelState& toplevel, const wl_output* output);

// The toplevels of other clients as the foreign-toplevel manager lists them. Each one's changes come
// as a burst that its "done" closes; the observer hears of every closed burst and every closed window.
class ToplevelList final : public WindowCoverage {
public:
    explicit ToplevelList(zwlr_foreign_toplevel_manager_v1* manager);
    ~ToplevelList() override;
    ToplevelList(const ToplevelList&) = delete;
    ToplevelList& operator=(const ToplevelList&) = delete;

    bool covers(const OutputPlace& place) const override;

private:
    struct Entry {
        ToplevelState shown;   // as of the last "done"
        ToplevelState pending; // being described
    };

    static void onToplevel(void* self, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* self, zwlr_foreign_toplevel_manager_v1* manager);
    static void onOutputEnter(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
    static void onOutputLeave(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
    static void onState(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states);
    static void onDone(void* self, zwlr_foreign_toplevel_handle_v1* handle);
    static void onClosed(void* self, zwlr_foreign_toplevel_handle_v1* handle);
    void tellChanged() const;

    zwlr_foreign_toplevel_manager_v1* manager_;
    std::map<zwlr_foreign_toplevel_handle_v1*, Entry> toplevels_;
};

} // namespace velmo::gtk
