/*
 * Stands in for an X display in tests, so that code reading windows runs without a server.
 * FakeWindowReader answers each query from the windows map, which a test fills in directly, using
 * the atoms from fakeAtoms as property keys. A query is counted before its window is looked up, so
 * reads of unknown windows count too. The counters only grow; a test that wants the cost of one
 * step compares them before and after it or clears them.
 */
#pragma once

#include <X11/Xatom.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/x11/window_reader.hpp"
#include "platform/gtk/x11/x11_atoms.hpp"

namespace velmo::gtk::testing {

// Made-up atoms, one number each, for a display that exists only in memory.
inline X11Atoms fakeAtoms() {
    X11Atoms atoms;
    // Starts above the predefined atoms of Xatom.h, which end at 68, so no made-up atom equals one
    // such as XA_CARDINAL. Here wmState gets 100 and clientListStacking 101.
    Atom next = 100;
    for (Atom* atom : {&atoms.wmState,
                       &atoms.clientListStacking,
                       &atoms.currentDesktop,
                       &atoms.workArea,
                       &atoms.supported,
                       &atoms.supportingWmCheck,
                       &atoms.wmName,
                       &atoms.utf8String,
                       &atoms.restackWindow,
                       &atoms.netWmState,
                       &atoms.stateHidden,
                       &atoms.stateMaximizedVert,
                       &atoms.stateMaximizedHorz,
                       &atoms.wmDesktop,
                       &atoms.frameExtents,
                       &atoms.opaqueRegion,
                       &atoms.windowType,
                       &atoms.windowTypeDesktop,
                       &atoms.bypassCompositor,
                       &atoms.compositingManager})
        *atom = next++;
    return atoms;
}

// A display in memory that counts every read made of it, as the server would see them.
class FakeWindowReader final : public WindowReader {
public:
    struct FakeWindow {
        WindowAttributes attributes;
        platform::Point rootPosition;
        // An atom with an empty list still counts as present for hasProperty, while cardinals
        // answers the same as if it were missing.
        std::map<Atom, std::vector<unsigned long>> properties;
        std::vector<::Window> children;
        std::string className;
    };

    std::map<::Window, FakeWindow> windows;
    std::map<std::string, int> reads; // by kind of read, "property" reads also by window and atom below
    std::map<std::pair<::Window, Atom>, int> propertyReads;
    std::map<::Window, int> attributeReads;

    // Sums reads alone: propertyReads and attributeReads count the same reads again by window, so
    // adding them would count twice.
    int totalReads() const {
        int total = 0;
        for (const auto& [kind, count] : reads) total += count;
        return total;
    }

    // The requested type is ignored, and an unknown window and a missing property both give an
    // empty list.
    std::vector<unsigned long> cardinals(::Window window, Atom property, Atom) override {
        ++reads["property"];
        ++propertyReads[{window, property}];
        const auto found = windows.find(window);
        if (found == windows.end()) return {};
        const auto value = found->second.properties.find(property);
        return value == found->second.properties.end() ? std::vector<unsigned long>{} : value->second;
    }
    std::string text(::Window, Atom, Atom) override {
        ++reads["text"];
        return {};
    }
    // Counted under its own kind and not in propertyReads, which holds only the reads made through
    // cardinals.
    bool hasProperty(::Window window, Atom property) override {
        ++reads["hasProperty"];
        const auto found = windows.find(window);
        return found != windows.end() && found->second.properties.count(property);
    }
    std::optional<WindowAttributes> attributes(::Window window) override {
        ++reads["attributes"];
        ++attributeReads[window];
        const auto found = windows.find(window);
        if (found == windows.end()) return std::nullopt;
        return found->second.attributes;
    }
    std::optional<platform::Point> rootPosition(::Window window) override {
        ++reads["rootPosition"];
        const auto found = windows.find(window);
        if (found == windows.end()) return std::nullopt;
        return found->second.rootPosition;
    }
    std::vector<::Window> children(::Window window) override {
        ++reads["children"];
        const auto found = windows.find(window);
        return found == windows.end() ? std::vector<::Window>{} : found->second.children;
    }
    std::optional<std::string> className(::Window window) override {
        ++reads["className"];
        const auto found = windows.find(window);
        // An empty class name stands for a window without one, so it gives the same answer as an
        // unknown window.
        if (found == windows.end() || found->second.className.empty()) return std::nullopt;
        return found->second.className;
    }
    bool isSelectionOwned(Atom) override {
        ++reads["selection"];
        return false;
    }
};

} // namespace velmo::gtk::testing
