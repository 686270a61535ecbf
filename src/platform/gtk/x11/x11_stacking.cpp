#include "platform/gtk/x11/x11_stacking.hpp"

#include <X11/Xatom.h>

#include <algorithm>

namespace velmo::gtk {
namespace {

constexpr unsigned long allDesktops = 0xFFFFFFFF;

bool isHidden(DisplaySnapshot& display, ::Window window) {
    return display.hasAtom(window, display.atoms().netWmState, display.atoms().stateHidden);
}

std::optional<platform::Rect> workAreaOf(DisplaySnapshot& display, std::optional<unsigned long> desktop) {
    const auto& areas = display.property(display.root(), display.atoms().workArea, XA_CARDINAL);
    const std::size_t first = 4 * std::size_t(desktop.value_or(0));
    if (areas.size() < first + 4) return std::nullopt;
    return platform::Rect{{double(areas[first]), double(areas[first + 1])},
                          {double(areas[first + 2]), double(areas[first + 3])}};
}

// How the client covers what lies beneath, its frame at `frame` and its own area at `client`.
WindowInFront factsOf(DisplaySnapshot& display, ::Window window, platform::Rect frame, platform::Rect client) {
    const X11Atoms& atoms = display.atoms();
    WindowInFront facts;
    facts.area = frame;
    facts.maximisedBothWays = display.hasAtom(window, atoms.netWmState, atoms.stateMaximizedVert) &&
                              display.hasAtom(window, atoms.netWmState, atoms.stateMaximizedHorz);
    // Only icon hosts are taken at their word: their transparent background is the whole point.
    const auto& attributes = display.attributes(window);
    facts.seeThrough = display.isComposited() && attributes && attributes->depth == 32 && display.isDesktopType(window);
    if (!facts.seeThrough) return facts;
    const auto& region = display.property(window, atoms.opaqueRegion, XA_CARDINAL);
    for (std::size_t index = 0; index + 4 <= region.size(); index += 4)
        facts.opaque.push_back({{client.origin.x + double(region[index]), client.origin.y + double(region[index + 1])},
                                {double(region[index + 2]), double(region[index + 3])}});
    return facts;
}

// The client's area on the root window, or none when it is gone or not viewable.
std::optional<platform::Rect> viewableArea(DisplaySnapshot& display, ::Window window) {
    const auto& attributes = display.attributes(window);
    if (!attributes || !attributes->viewable) return std::nullopt;
    const auto& position = display.rootPosition(window);
    if (!position) return std::nullopt;
    return platform::Rect{*position, attributes->area.size};
}

platform::Rect withFrame(DisplaySnapshot& display, ::Window window, platform::Rect area) {
    const auto& extents = display.property(window, display.atoms().frameExtents, XA_CARDINAL);
    if (extents.size() != 4) return area;
    const double left = double(extents[0]), right = double(extents[1]), top = double(extents[2]),
                 bottom = double(extents[3]);
    return {{area.origin.x - left, area.origin.y - top},
            {area.size.width + left + right, area.size.height + top + bottom}};
}

bool onDesktop(DisplaySnapshot& display, ::Window window, std::optional<unsigned long> current) {
    const auto& desktop = display.property(window, display.atoms().wmDesktop, XA_CARDINAL);
    return desktop.empty() || !current || desktop.front() == allDesktops || desktop.front() == *current;
}

// The managed client a child of the root stands for: itself, or the client its frame holds.
std::optional<::Window> clientOf(DisplaySnapshot& display, ::Window topLevel) {
    if (display.isClient(topLevel)) return topLevel;
    for (const ::Window child : display.children(topLevel))
        if (display.isClient(child)) return child;
    return std::nullopt;
}

// A viewable child of the root with its border (X places a window by its border's outer corner);
// tiling window managers draw their frames as borders.
std::optional<platform::Rect> outerArea(DisplaySnapshot& display, ::Window window) {
    const auto& attributes = display.attributes(window);
    if (!attributes || !attributes->viewable || !attributes->inputOutput) return std::nullopt;
    const double border = attributes->border;
    return platform::Rect{attributes->area.origin,
                          {attributes->area.size.width + 2 * border, attributes->area.size.height + 2 * border}};
}

// A client in front and its frame, as one entry of a stacking order stands for them.
using ClientAndFrame = std::optional<std::pair<::Window, platform::Rect>>;

// The windows above `self` in `order` (bottom to top), each read by `entry`; none when `self` is not in
// the order or not viewable.
std::optional<StackingView> readAbove(DisplaySnapshot& display, ::Window self, const std::vector<::Window>& order,
                                      const std::function<ClientAndFrame(::Window)>& entry) {
    const auto position = std::find(order.begin(), order.end(), self);
    if (position == order.end()) return std::nullopt;
    const auto selfArea = viewableArea(display, self);
    if (!selfArea) return std::nullopt;

    StackingView view;
    view.self = *selfArea;
    view.selfHidden = isHidden(display, self);
    const auto current = display.currentDesktop();
    view.workArea = workAreaOf(display, current);
    for (auto above = std::next(position); above != order.end(); ++above) {
        const auto found = entry(*above);
        if (!found) continue;
        const auto [client, frame] = *found;
        const auto area = viewableArea(display, client);
        if (!area || isHidden(display, client) || !onDesktop(display, client, current)) continue;
        view.inFront.push_back({client, factsOf(display, client, frame, *area)});
    }
    return view;
}

} // namespace

std::optional<StackingView> readStacking(DisplaySnapshot& display, ::Window self) {
    return readAbove(display, self, display.stackingList(), [&display](::Window client) -> ClientAndFrame {
        const auto area = viewableArea(display, client);
        if (!area) return std::nullopt;
        return std::pair{client, withFrame(display, client, *area)};
    });
}

std::optional<StackingView> readTreeStacking(DisplaySnapshot& display, ::Window self) {
    return readAbove(display, self, display.children(display.root()), [&display](::Window child) -> ClientAndFrame {
        const auto frame = outerArea(display, child);
        // Windows that stand for no client (a compositor's overlay, menus, the manager's own helpers)
        // come and go with the pointer or cover nothing the user sees as a window.
        const auto client = frame ? clientOf(display, child) : std::nullopt;
        if (!client) return std::nullopt;
        return std::pair{*client, *frame};
    });
}

std::optional<::Window> lowestDesktopWindowBeneath(DisplaySnapshot& display, ::Window self,
                                                   const OwnWindowTest& isOwnWindow) {
    // Above `self`, desktop windows do not matter: it is already beneath them. Only those beneath are read.
    const auto clients = display.stackingList();
    const auto position = std::find(clients.begin(), clients.end(), self);
    if (position == clients.end()) return std::nullopt;
    for (auto window = clients.begin(); window != position; ++window)
        if (!isOwnWindow(*window) && display.isDesktopType(*window)) return *window;
    return std::nullopt;
}

bool hasViewableWindowBeneath(DisplaySnapshot& display, ::Window self, const OwnWindowTest& isOwnWindow) {
    for (const ::Window child : display.children(display.root())) {
        if (child == self) return false;
        if (isOwnWindow(child)) continue;
        const auto& attributes = display.attributes(child);
        if (attributes && attributes->viewable && attributes->inputOutput) return true;
    }
    return false;
}

std::optional<std::string> windowManagerName(WindowReader& reader, const X11Atoms& atoms, ::Window root) {
    const auto check = reader.cardinals(root, atoms.supportingWmCheck, XA_WINDOW);
    if (check.empty()) return std::nullopt;
    // A check window left behind by a manager that has gone no longer names itself.
    const auto self = reader.cardinals(::Window(check.front()), atoms.supportingWmCheck, XA_WINDOW);
    if (self.empty() || self.front() != check.front()) return std::nullopt;
    return reader.text(::Window(check.front()), atoms.wmName, atoms.utf8String);
}

} // namespace velmo::gtk
