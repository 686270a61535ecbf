#include "platform/gtk/x11/x11_stacking.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdk.h>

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

bool hasAtom(Display* display, ::Window window, const char* property, const char* atom) {
    const Atom wanted = XInternAtom(display, atom, False);
    const auto atoms = cardinals(display, window, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

bool isHidden(Display* display, ::Window window) {
    return hasAtom(display, window, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN");
}

// A compositing manager owns the screen's _NET_WM_CM_Sn selection.
bool isComposited(Display* display) {
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

std::optional<platform::Rect> workAreaOf(Display* display, std::optional<unsigned long> desktop) {
    const auto areas = cardinals(display, DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL);
    const std::size_t first = 4 * std::size_t(desktop.value_or(0));
    if (areas.size() < first + 4) return std::nullopt;
    return platform::Rect{{double(areas[first]), double(areas[first + 1])},
                          {double(areas[first + 2]), double(areas[first + 3])}};
}

int depthOf(Display* display, ::Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) ? attributes.depth : 0;
}

// How the client covers what lies beneath, its frame at `frame` and its own area at `client`.
WindowInFront factsOf(Display* display, ::Window window, platform::Rect frame, platform::Rect client, bool composited) {
    WindowInFront facts;
    facts.area = frame;
    facts.maximisedBothWays = hasAtom(display, window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT") &&
                              hasAtom(display, window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ");
    // Only icon hosts are taken at their word: their transparent background is the whole point.
    facts.seeThrough = composited && depthOf(display, window) == 32 && isDesktopType(display, window);
    if (!facts.seeThrough) return facts;
    const auto region = cardinals(display, window, "_NET_WM_OPAQUE_REGION", XA_CARDINAL);
    for (std::size_t index = 0; index + 4 <= region.size(); index += 4)
        facts.opaque.push_back({{client.origin.x + double(region[index]), client.origin.y + double(region[index + 1])},
                                {double(region[index + 2]), double(region[index + 3])}});
    return facts;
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

bool isClient(Display* display, ::Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display, window, XInternAtom(display, "WM_STATE", False), 0, 0, False,
                                        AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
                     type != None;
    if (data) XFree(data);
    return has;
}

std::vector<::Window> childrenOf(Display* display, ::Window window) {
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) found.assign(children, children + count);
    if (children) XFree(children);
    return found;
}

// The managed client a child of the root stands for: itself, or the client its frame holds.
std::optional<::Window> clientOf(Display* display, ::Window topLevel) {
    if (isClient(display, topLevel)) return topLevel;
    for (const ::Window child : childrenOf(display, topLevel))
        if (isClient(display, child)) return child;
    return std::nullopt;
}

// A viewable child of the root with its border (X places a window by its border's outer corner);
// tiling window managers draw their frames as borders.
std::optional<platform::Rect> outerArea(Display* display, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.c_class != InputOutput)
        return std::nullopt;
    const double border = attributes.border_width;
    return platform::Rect{{double(attributes.x), double(attributes.y)},
                          {attributes.width + 2 * border, attributes.height + 2 * border}};
}

// A client in front and its frame, as one entry of a stacking order stands for them.
using ClientAndFrame = std::optional<std::pair<::Window, platform::Rect>>;

// The windows above `self` in `order` (bottom to top), each read by `entry`; none when `self` is not in
// the order or not viewable.
std::optional<StackingView> readAbove(Display* display, ::Window self, const std::vector<::Window>& order,
                                      const std::function<ClientAndFrame(::Window)>& entry) {
    const auto position = std::find(order.begin(), order.end(), self);
    if (position == order.end()) return std::nullopt;
    const auto selfArea = viewableArea(display, self);
    if (!selfArea) return std::nullopt;

    StackingView view;
    view.self = *selfArea;
    view.selfHidden = isHidden(display, self);
    const auto current = cardinal(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP");
    view.workArea = workAreaOf(display, current);
    const bool composited = isComposited(display);
    for (auto above = std::next(position); above != order.end(); ++above) {
        const auto found = entry(*above);
        if (!found) continue;
        const auto [client, frame] = *found;
        const auto area = viewableArea(display, client);
        if (!area || isHidden(display, client) || !onDesktop(display, client, current)) continue;
        view.inFront.push_back({client, factsOf(display, client, frame, *area, composited)});
    }
    return view;
}

} // namespace

void watchRootWindow() {
    GdkWindow* root = gdk_get_default_root_window();
    gdk_window_set_events(root,
                          GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK | GDK_SUBSTRUCTURE_MASK));
}

std::optional<StackingView> readStacking(Display* display, ::Window self) {
    return readAbove(display, self, stackingList(display), [display](::Window client) -> ClientAndFrame {
        const auto area = viewableArea(display, client);
        if (!area) return std::nullopt;
        return std::pair{client, withFrame(display, client, *area)};
    });
}

std::optional<StackingView> readTreeStacking(Display* display, ::Window self) {
    const auto children = childrenOf(display, DefaultRootWindow(display));
    return readAbove(display, self, children, [display](::Window child) -> ClientAndFrame {
        const auto frame = outerArea(display, child);
        // Windows that stand for no client (a compositor's overlay, menus, the manager's own helpers)
        // come and go with the pointer or cover nothing the user sees as a window.
        const auto client = frame ? clientOf(display, child) : std::nullopt;
        if (!client) return std::nullopt;
        return std::pair{*client, *frame};
    });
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

std::optional<::Window> lowestDesktopWindowBeneath(Display* display, ::Window self,
                                                   const std::function<bool(::Window)>& isOwnWindow) {
    const auto clients = stackingList(display);
    bool selfSeen = false;
    for (const ::Window window : clients) {
        if (window == self) {
            selfSeen = true;
            continue;
        }
        if (isOwnWindow(window) || !isDesktopType(display, window)) continue;
        if (selfSeen) return std::nullopt; // already beneath the lowest one
        if (std::find(clients.begin(), clients.end(), self) == clients.end()) return std::nullopt;
        return window;
    }
    return std::nullopt;
}

void restackBelow(Display* display, ::Window self, ::Window sibling) {
    if (!hasAtom(display, DefaultRootWindow(display), "_NET_SUPPORTED", "_NET_RESTACK_WINDOW")) {
        XLowerWindow(display, self);
        XFlush(display);
        return;
    }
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

bool hasViewableWindowBeneath(Display* display, ::Window self, const std::function<bool(::Window)>& isOwnWindow) {
    for (const ::Window child : childrenOf(display, DefaultRootWindow(display))) {
        if (child == self) return false;
        if (isOwnWindow(child)) continue;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable &&
            attributes.c_class == InputOutput)
            return true;
    }
    return false;
}

void keepComposited(Display* display, ::Window window) {
    constexpr long neverBypass = 2;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_BYPASS_COMPOSITOR", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&neverBypass), 1);
}

std::optional<std::string> windowManagerName(Display* display) {
    const auto check = cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty()) return std::nullopt;
    // A check window left behind by a manager that has gone no longer names itself.
    const auto self = cardinals(display, ::Window(check.front()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (self.empty() || self.front() != check.front()) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, ::Window(check.front()), XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 8)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return name;
}

} // namespace velmo::gtk
