#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/x11/announced_properties.hpp"
#include "platform/gtk/x11/window_reader.hpp"
#include "platform/gtk/x11/x11_atoms.hpp"

namespace velmo::gtk {

// The display as it stands after one change: each fact is read from the server the first time one of
// the snapshot's users asks for it, and remembered for the others, so that every window's occlusion and
// stacking checks of one change together read each property once. The properties of windows that
// announce their changes are kept in `announced`, beyond the snapshot.
class DisplaySnapshot {
public:
    DisplaySnapshot(WindowReader& reader, const X11Atoms& atoms, ::Window root, AnnouncedProperties& announced);
    DisplaySnapshot(const DisplaySnapshot&) = delete;
    DisplaySnapshot& operator=(const DisplaySnapshot&) = delete;

    ::Window root() const { return root_; }
    const X11Atoms& atoms() const { return atoms_; }

    // A 32-bit property; empty when absent. A property is always read as one type.
    const std::vector<unsigned long>& property(::Window window, Atom property, Atom type);
    const std::optional<WindowAttributes>& attributes(::Window window);
    const std::optional<platform::Point>& rootPosition(::Window window);
    const std::vector<::Window>& children(::Window window);
    // Whether the window manager manages the window (it has WM_STATE).
    bool isClient(::Window window);
    // The program that made the window, by WM_CLASS.
    const std::string& programOf(::Window window);
    // A compositing manager owns the screen's _NET_WM_CM_Sn selection.
    bool isComposited();

    // The window manager's stacking list of clients, bottom to top; empty without one.
    std::vector<::Window> stackingList();
    std::optional<unsigned long> currentDesktop();
    bool hasAtom(::Window window, Atom property, Atom value);
    bool isDesktopType(::Window window);
    // Whether the window manager lists the hint in _NET_SUPPORTED.
    bool supports(Atom hint);

private:
    WindowReader& reader_;
    const X11Atoms& atoms_;
    ::Window root_;
    AnnouncedProperties& announced_;
    std::map<std::pair<::Window, Atom>, std::vector<unsigned long>> properties_;
    std::map<::Window, std::optional<WindowAttributes>> attributes_;
    std::map<::Window, std::optional<platform::Point>> rootPositions_;
    std::map<::Window, std::vector<::Window>> children_;
    std::map<::Window, bool> clients_;
    std::map<::Window, std::string> programs_;
    std::optional<bool> composited_;
};

} // namespace velmo::gtk
