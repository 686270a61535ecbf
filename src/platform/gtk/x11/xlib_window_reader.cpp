/*
 * Answers each read with one or more Xlib calls on GDK's connection, and turns every failure into
 * an empty value or none, so callers need not tell a vanished window from a missing property. Each
 * public read opens its own error trap before its first request. What Xlib allocates goes straight
 * into an owning pointer, and the results are copied out before that pointer frees them.
 */
#include "platform/gtk/x11/xlib_window_reader.hpp"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include "platform/gtk/x11/x_error_trap.hpp"
#include "platform/gtk/x11/x_free.hpp"

namespace velmo::gtk {
namespace {

// The items of a property as Xlib hands them over, and their format.
struct PropertyData {
    XOwned<unsigned char> data;
    int format = 0;
    unsigned long count = 0;
};

// The unit holds for every format, so the limit is 4096 * 4 = 16384 bytes of text.
constexpr long longestProperty = 4096; // in 32-bit units: more than any list this backend reads

// Sets no error trap itself: the caller must hold one.
PropertyData readProperty(Display* display, ::Window window, Atom property, Atom type) {
    Atom actualType = None;
    PropertyData read;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, longestProperty, False, type, &actualType,
                                          &read.format, &read.count, &remaining, &data) == Success;
    // Owned before the check, so that the early return frees it too.
    read.data.reset(data);
    // The default result has format 0, which neither caller accepts, so a missing property ends as
    // an empty list or string.
    if (!found || !read.data) return {};
    return read;
}

} // namespace

// Both pointers name the same connection and are borrowed. The display must be an X11 one for the
// macro to apply, and must outlive the reader.
XlibWindowReader::XlibWindowReader(GdkDisplay* display) : display_(display), xDisplay_(GDK_DISPLAY_XDISPLAY(display)) {}

std::vector<unsigned long> XlibWindowReader::cardinals(::Window window, Atom property, Atom type) {
    const XErrorTrap trap(display_);
    const auto read = readProperty(xDisplay_, window, property, type);
    if (read.format != 32) return {};
    // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF (all desktops) would not compare
    // equal to itself.
    const auto* items = reinterpret_cast<const unsigned long*>(read.data.get());
    // A property of another type comes back with its real format but no items, so it too gives an
    // empty list.
    std::vector<unsigned long> values(read.count);
    for (unsigned long index = 0; index < read.count; ++index) values[index] = items[index] & 0xFFFFFFFFul;
    return values;
}

std::string XlibWindowReader::text(::Window window, Atom property, Atom type) {
    const XErrorTrap trap(display_);
    const auto read = readProperty(xDisplay_, window, property, type);
    if (read.format != 8) return {};
    // Built from the count, not up to the first null byte, so text with embedded nulls stays
    // whole.
    return {reinterpret_cast<const char*>(read.data.get()), read.count};
}

bool XlibWindowReader::hasProperty(::Window window, Atom property) {
    const XErrorTrap trap(display_);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // A length of 0 asks for the type alone, without the value. The type stays None only when the
    // property does not exist, so one that is present but empty still counts.
    const bool read = XGetWindowProperty(xDisplay_, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                         &count, &remaining, &data) == Success;
    // Xlib allocates a terminating byte even for a read of no length.
    const XOwned<unsigned char> owned(data);
    return read && type != None;
}

std::optional<WindowAttributes> XlibWindowReader::attributes(::Window window) {
    const XErrorTrap trap(display_);
    XWindowAttributes read;
    if (!XGetWindowAttributes(xDisplay_, window, &read)) return std::nullopt;
    WindowAttributes attributes;
    // The origin is relative to the parent, not the root, and the size leaves out the border.
    attributes.area = {{double(read.x), double(read.y)}, {double(read.width), double(read.height)}};
    attributes.border = read.border_width;
    attributes.depth = read.depth;
    attributes.viewable = read.map_state == IsViewable;
    attributes.inputOutput = read.c_class == InputOutput;
    attributes.overrideRedirect = read.override_redirect;
    return attributes;
}

// Translates the window's own (0, 0) to the root, whatever its parent. A client at (4, 24) inside
// a borderless frame at (100, 50) gives (104, 74), where attributes() would give (4, 24).
std::optional<platform::Point> XlibWindowReader::rootPosition(::Window window) {
    const XErrorTrap trap(display_);
    int x = 0, y = 0;
    ::Window child = None;
    if (!XTranslateCoordinates(xDisplay_, window, DefaultRootWindow(xDisplay_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return platform::Point{double(x), double(y)};
}

std::vector<::Window> XlibWindowReader::children(::Window window) {
    const XErrorTrap trap(display_);
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    const bool read = XQueryTree(xDisplay_, window, &root, &parent, &children, &count);
    const XOwned<::Window> owned(children);
    // Xlib gives a null list for a window without children, so that and a failed query look alike.
    // Otherwise the order is bottom to top, which stacking reads depend on.
    if (!read || !owned) return {};
    return {owned.get(), owned.get() + count};
}

std::optional<std::string> XlibWindowReader::className(::Window window) {
    const XErrorTrap trap(display_);
    XClassHint hint{nullptr, nullptr};
    const bool read = XGetClassHint(xDisplay_, window, &hint);
    // Xlib allocates the two strings separately, so each needs its own owner. An empty class falls
    // back to the instance name.
    const XOwned<char> instance(hint.res_name), className(hint.res_class);
    if (!read) return std::nullopt;
    if (className && *className) return className.get();
    if (instance && *instance) return instance.get();
    return std::nullopt;
}

bool XlibWindowReader::isSelectionOwned(Atom selection) {
    const XErrorTrap trap(display_);
    return XGetSelectionOwner(xDisplay_, selection) != None;
}

} // namespace velmo::gtk
