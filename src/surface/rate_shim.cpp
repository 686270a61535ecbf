#include "surface/wallpaper_surface.hpp"

namespace velmo {

// Remembers the rate until the page defines window.orvaneRate, then hands over each distinct rate
// once; the 100 ms check stops as soon as the page's function exists.
const std::string_view rateShim =
    "(() => {\n"
    "  let wanted = 30, applied;\n"
    "  function apply() {\n"
    "    if (typeof window.orvaneRate !== 'function') return false;\n"
    "    if (wanted !== applied) { window.orvaneRate(wanted); applied = wanted; }\n"
    "    return true;\n"
    "  }\n"
    "  window.__wallpaperSetRate = rate => { wanted = rate; apply(); };\n"
    "  const startup = setInterval(() => { if (apply()) clearInterval(startup); }, 100);\n"
    "})();";

} // namespace velmo
