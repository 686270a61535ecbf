#pragma once

#include <memory>

#include <gio/gio.h>

namespace velmo::gtk {

// What a member owns of GLib's, released with the object that holds it: g_autoptr owns only within
// a scope. `release` is the type's own unref or free.
template <auto release>
struct GlibRelease {
    template <typename T>
    void operator()(T* owned) const {
        release(owned);
    }
};
template <typename T, auto release>
using GlibOwner = std::unique_ptr<T, GlibRelease<release>>;
template <typename T>
using ObjectRef = GlibOwner<T, g_object_unref>;

// A cancellable that cancels what it was given to as its owner goes: a callback that would find its
// object gone never runs.
class Cancellable {
public:
    Cancellable() : cancellable_(g_cancellable_new()) {}
    ~Cancellable() { g_cancellable_cancel(cancellable_.get()); }
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;

    GCancellable* get() const { return cancellable_.get(); }

private:
    ObjectRef<GCancellable> cancellable_;
};

} // namespace velmo::gtk
