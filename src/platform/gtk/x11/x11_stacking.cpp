#include "platform/gtk/x11/x11_stacking.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace velmo::gtk {
namespace {

constexpr unsigned long allDesktops = 0xFFFFFFFF;

// A 32-bit-format property as the list of longs Xlib returns for it; empty when absent.
std::vector<unsigned long> cardinals(Display* display, ::Window window, const char* name, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &actualFormat, &count,
                           &remaining, &data) == Success &&
        data && actualFormat == 32) {
        // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF (all desktops) would not
        // compare equal to itself.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long index = 0; index < count; ++index) values.push_back(items[index] & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    return values;
}

std::optional<unsigned long> cardinal(Display* display, ::Window window, const char* name) {
    const auto values = cardinals(display, window, name, XA_CARDINAL);
    if (values.empty()) return std::nullopt;
    return values.front();
}

bool isHidden(Display* display, ::Window window) {
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    const auto states = cardinals(display, window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), hidden) != states.end();
}

// The client's area on the root window, or none when it is gone or not viewable.
std::optional<platform::Rect> viewableArea(Display* display, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    int x = 0, y = 0;
    ::Window child = None;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return std::nullopt;
    return platform::Rect{{double(x), double(y)}, {double(attributes.width), double(attributes.height)}};
}

platform::Rect withFrame(Display* display, ::Window window, platform::Rect area) {
    const auto extents = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) return area;
    const double left = double(extents[0]), right = double(extents[1]), top = double(extents[2]),
                 bottom = double(extents[3]);
    return {{area.origin.x - left, area.origin.y - top},
            {area.size.width + left + right, area.size.height + top + bottom}};
}

bool onDesktop(Display* display, ::Window window, std::optional<unsigned long> current) {
    const auto desktop = cardinal(display, window, "_NET_WM_DESKTOP");
    return !desktop || !current || *desktop == allDesktops || *desktop == *current;
}

std::vector<unsigned long> stackingList(Display* display) {
    return cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

} // namespace

std::optional<StackingView> readStacking(Display* display, ::Window self) {
    const auto clients = stackingList(display);
    const auto position = std::find(clients.begin(), clients.end(), self);
    if (position == clients.end()) return std::nullopt;
    const auto selfArea = viewableArea(display, self);
    if (!selfArea) return std::nullopt;

    StackingView view;
    view.self = *selfArea;
    view.selfHidden = isHidden(display, self);
    const auto current = cardinal(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP");
    for (auto client = std::next(position); client != clients.end(); ++client) {
        const ::Window window = *client;
        const auto area = viewableArea(display, window);
        if (!area || isHidden(display, window) || !onDesktop(display, window, current)) continue;
        view.inFront.push_back({window, withFrame(display, window, *area)});
    }
    return view;
}

void watchStackedClients(Display* display, const std::function<bool(::Window)>& isOwnWindow) {
    for (const ::Window window : stackingList(display))
        if (!isOwnWindow(window)) XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
}

bool isDesktopType(Display* display, ::Window window) {
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    const auto types = cardinals(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return std::find(types.begin(), types.end(), desktop) != types.end();
}

std::string programOf(Display* display, ::Window window) {
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(display, window, &hint)) return "an unnamed program";
    std::string name = hint.res_class && *hint.res_class ? hint.res_class : hint.res_name ? hint.res_name : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name.empty() ? "an unnamed program" : name;
}

std::optional<::Window> lowestDesktopWindowBeneath(Display* display, ::Window self) {
    const auto clients = stackingList(display);
    bool selfSeen = false;
    for (const ::Window window : clients) {
        if (window == self) {
            selfSeen = true;
            continue;
        }
        if (!isDesktopType(display, window)) continue;
        if (selfSeen) return std::nullopt; // already beneath the lowest one
        if (std::find(clients.begin(), clients.end(), self) == clients.end()) return std::nullopt;
        return window;
    }
    return std::nullopt;
}

void restackBelow(Display* display, ::Window self, ::Window sibling) {
    constexpr long fromPager = 2; // a request on the user's behalf, which managers do not second-guess
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = self;
    event.xclient.message_type = XInternAtom(display, "_NET_RESTACK_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fromPager;
    event.xclient.data.l[1] = long(sibling);
    event.xclient.data.l[2] = Below;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace velmo::gtk
