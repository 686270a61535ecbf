/*
 * Answers questions about windows from maps that are filled on first use. Properties take one of
 * two paths: those of announcing windows go to the store that outlives the snapshot, the rest to a
 * map that ends with it. The stacking list, current desktop and atom questions are built on
 * property(), so they share its values.
 */
#include "platform/gtk/x11/display_snapshot.hpp"

#include <X11/Xatom.h>

#include <algorithm>

namespace velmo::gtk {
namespace {

// The remembered value of `key`, read by `read` the first time.
template <typename Map, typename Read>
const typename Map::mapped_type& remembered(Map& map, const typename Map::key_type& key, Read read) {
    // Absent answers are remembered as well, so a failed read is not tried again for this map. Map
    // entries do not move when others are added, so the returned reference stays good meanwhile.
    auto found = map.find(key);
    if (found == map.end()) found = map.emplace(key, read()).first;
    return found->second;
}

} // namespace

DisplaySnapshot::DisplaySnapshot(WindowReader& reader, const X11Atoms& atoms, ::Window root,
                                 AnnouncedProperties& announced)
    : reader_(reader), atoms_(atoms), root_(root), announced_(announced) {}

const std::vector<unsigned long>& DisplaySnapshot::property(::Window window, Atom property, Atom type) {
    if (announced_.announces(window)) {
        // An empty value is still a kept one; only a null pointer leads to a read.
        if (const auto* kept = announced_.find(window, property)) return *kept;
        return announced_.keep(window, property, reader_.cardinals(window, property, type));
    }
    // The type is not part of the key: a second call with another type would get the first call's
    // values.
    return remembered(properties_, {window, property}, [&] { return reader_.cardinals(window, property, type); });
}

const std::optional<WindowAttributes>& DisplaySnapshot::attributes(::Window window) {
    return remembered(attributes_, window, [&] { return reader_.attributes(window); });
}

const std::optional<platform::Point>& DisplaySnapshot::rootPosition(::Window window) {
    return remembered(rootPositions_, window, [&] { return reader_.rootPosition(window); });
}

const std::vector<::Window>& DisplaySnapshot::children(::Window window) {
    return remembered(children_, window, [&] { return reader_.children(window); });
}

bool DisplaySnapshot::isClient(::Window window) {
    return remembered(clients_, window, [&] { return reader_.hasProperty(window, atoms_.wmState); });
}

const std::string& DisplaySnapshot::programOf(::Window window) {
    return remembered(programs_, window,
                      [&] { return reader_.className(window).value_or(std::string("an unnamed program")); });
}

bool DisplaySnapshot::isComposited() {
    // The optional tells "not yet read" apart from "read, and false".
    if (!composited_) composited_ = reader_.isSelectionOwned(atoms_.compositingManager);
    return *composited_;
}

std::vector<::Window> DisplaySnapshot::stackingList() {
    const auto& list = property(root_, atoms_.clientListStacking, XA_WINDOW);
    return {list.begin(), list.end()};
}

std::optional<unsigned long> DisplaySnapshot::currentDesktop() {
    const auto& values = property(root_, atoms_.currentDesktop, XA_CARDINAL);
    // Keeps "no answer" distinct from desktop 0.
    if (values.empty()) return std::nullopt;
    return values.front();
}

bool DisplaySnapshot::hasAtom(::Window window, Atom property, Atom value) {
    // The parameter hides the method's name, hence this->. An absent property gives an empty list
    // and so false.
    const auto& atoms = this->property(window, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), value) != atoms.end();
}

bool DisplaySnapshot::isDesktopType(::Window window) {
    return hasAtom(window, atoms_.windowType, atoms_.windowTypeDesktop);
}

bool DisplaySnapshot::supports(Atom hint) { return hasAtom(root_, atoms_.supported, hint); }

} // namespace velmo::gtk
