/*
 * Follows other clients' windows through the wlroots foreign-toplevel protocol and answers
 * coverage from a snapshot of them. Events for a window change only its `pending` state; `done`
 * copies that to `shown`, and `shareShown` rebuilds `shown_` and tells the observers. `covers`
 * reads `shown_` alone, so it doesn't see a half-described window. Every callback gets the list
 * itself as its user data and finds the window by its handle.
 */
#include "platform/gtk/wayland/toplevel_list.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace velmo::gtk {
namespace {

// Events of no interest still need a function, as libwayland aborts when an event meets an empty
// listener slot.
void ignoreText(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void ignoreParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

} // namespace

ToplevelList::ToplevelList(zwlr_foreign_toplevel_manager_v1* manager) : manager_(manager) {
    static constexpr zwlr_foreign_toplevel_manager_v1_listener listener{onToplevel, onFinished};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
}

ToplevelList::~ToplevelList() {
    // The handles are destroyed before the manager is told to stop. The manager proxy is only
    // stopped here, not destroyed, and is skipped once `manager_` is null.
    toplevels_.clear();
    if (manager_) zwlr_foreign_toplevel_manager_v1_stop(manager_);
}

bool ToplevelList::covers(const ScreenPlace& screen) const { return hidesScreen(shown_, screen); }

void ToplevelList::forgetManager() {
    if (manager_) zwlr_foreign_toplevel_manager_v1_stop(manager_);
    manager_ = nullptr;
    toplevels_.clear();
    // With the map empty this clears `shown_` too, and observers learn that nothing is covered any
    // more.
    shareShown();
}

void ToplevelList::shareShown() {
    shown_.windows.clear();
    // A window in the middle of a burst contributes its previous state, and a new one that has had
    // no `done` yet contributes a default `OtherWindow`.
    for (const auto& [handle, entry] : toplevels_) shown_.windows.push_back(entry.shown);
    tellObservers();
}

void ToplevelList::onToplevel(void* self, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    static constexpr zwlr_foreign_toplevel_handle_v1_listener listener{
        ignoreText, ignoreText, onOutputEnter, onOutputLeave, onState, onDone, onClosed, ignoreParent};
    // The map takes ownership of the handle, so erasing the entry destroys the proxy. The listener
    // is added in the same callback, before any event for the handle can be dispatched.
    static_cast<ToplevelList*>(self)->toplevels_[handle].handle.reset(handle);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

void ToplevelList::onFinished(void* self, zwlr_foreign_toplevel_manager_v1*) {
    // The compositor lets the list go; the toplevels it listed are gone with it.
    auto* list = static_cast<ToplevelList*>(self);
    list->manager_ = nullptr;
}

void ToplevelList::onOutputEnter(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output) {
    static_cast<ToplevelList*>(self)->toplevels_[handle].pending.outputs.push_back(output);
}

void ToplevelList::onOutputLeave(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output) {
    auto& outputs = static_cast<ToplevelList*>(self)->toplevels_[handle].pending.outputs;
    // Removes each occurrence of the output; one that was never entered changes nothing.
    outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
}

void ToplevelList::onState(void* self, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
    auto& pending = static_cast<ToplevelList*>(self)->toplevels_[handle].pending;
    // The event carries the full set of states, not a difference, so all are reset first: a window
    // that was active and maximised and now sends only maximised is no longer active.
    pending.active = pending.fullscreen = pending.maximised = pending.minimised = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // `size` counts bytes: 8 bytes hold two states.
    for (std::size_t index = 0; index < states->size / sizeof(std::uint32_t); ++index) {
        switch (state[index]) {
        case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED:
            pending.active = true;
            break;
        case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN:
            pending.fullscreen = true;
            break;
        case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED:
            pending.maximised = true;
            break;
        case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED:
            pending.minimised = true;
            break;
        default:
            break;
        }
    }
}

void ToplevelList::onDone(void* self, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* list = static_cast<ToplevelList*>(self);
    auto& entry = list->toplevels_[handle];
    // `pending` is copied and kept, because the next burst names only what changed; clearing it
    // would lose the outputs and states that stayed the same.
    entry.shown = entry.pending;
    list->shareShown();
}

void ToplevelList::onClosed(void* self, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* list = static_cast<ToplevelList*>(self);
    // Closing takes effect at once, without waiting for a `done`.
    list->toplevels_.erase(handle);
    list->shareShown();
}

} // namespace velmo::gtk
