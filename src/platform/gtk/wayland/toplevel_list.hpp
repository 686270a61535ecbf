#pragma once

#include <map>

#include "platform/gtk/wayland/wayland_proxy.hpp"
#include "platform/gtk/window/coverage.hpp"

struct wl_output;
struct wl_array;

namespace velmo::gtk {

// The toplevels of other clients as the foreign-toplevel manager lists them: each one's outputs and
// states, without its area or workspace, so that only the active window counts (the compositor also
// lists the windows of workspaces that are not shown). Each one's changes come as a burst that its
// "done" closes; observers hear of every closed burst and every closed window.
class ToplevelList final : public Coverage {
public:
    explicit ToplevelList(zwlr_foreign_toplevel_manager_v1* manager);
    ~ToplevelList() override;
    ToplevelList(const ToplevelList&) = delete;
    ToplevelList& operator=(const ToplevelList&) = delete;

    bool covers(const ScreenPlace& screen) const override;
    // The compositor withdraws the manager: its windows are forgotten before it is destroyed.
    void forgetManager();

private:
    struct Entry {
        WaylandProxy<zwlr_foreign_toplevel_handle_v1> handle;
        OtherWindow shown;   // as of the last "done"
        OtherWindow pending; // being described
    };

    static void onToplevel(void* self, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* self, zwlr_foreign_toplevel_manager_v1* manager);
    static void onOutputEnter(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
    static void onOutputLeave(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output);
    static void onState(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states);
    static void onDone(void* self, zwlr_foreign_toplevel_handle_v1* handle);
    static void onClosed(void* self, zwlr_foreign_toplevel_handle_v1* handle);
    // The list as of every window's last "done".
    void shareShown();

    zwlr_foreign_toplevel_manager_v1* manager_;
    std::map<zwlr_foreign_toplevel_handle_v1*, Entry> toplevels_;
    OtherWindows shown_;
};

} // namespace velmo::gtk
