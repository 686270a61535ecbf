/*
 * Keeps what the shell extension last said of the monitors and answers coverage questions from
 * that copy, without a bus call. Each property change rereads both lists, replaces them whole and
 * then tells the observers. The covered monitors are stored as windows so that the same test that
 * judges real windows can judge them.
 */
#include "platform/gtk/gnome/shell_extension_coverage.hpp"

#include "platform/rect_arithmetic.hpp"

namespace velmo::gtk {
namespace {

OtherWindows coveringWindows(const std::vector<platform::Rect>& monitors) {
    OtherWindows windows;
    for (const auto& monitor : monitors) {
        OtherWindow window;
        window.area = monitor;
        window.onShownWorkspace = true;
        windows.windows.push_back(window);
    }
    return windows;
}

} // namespace

std::vector<platform::Rect> monitorRects(GVariant* value) {
    std::vector<platform::Rect> rects;
    // The type test must come first: g_variant_iter_next with this format is only valid on a list
    // of such tuples.
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE("a(iiii)"))) return rects;
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    gint32 x = 0, y = 0, width = 0, height = 0;
    while (g_variant_iter_next(&iter, "(iiii)", &x, &y, &width, &height))
        if (width > 0 && height > 0) rects.push_back({{double(x), double(y)}, {double(width), double(height)}});
    return rects;
}

ShellExtensionCoverage::ShellExtensionCoverage(BackendLog log)
    : log_(std::move(log)),
      extension_(G_BUS_TYPE_SESSION, {"org.gnome.Shell", "/app/velmo/wallpaper/Shell", "app.velmo.wallpaper.Shell"},
                 {.propertiesChanged = [this] { changed(); }, .log = log_}) {}

bool ShellExtensionCoverage::covers(const ScreenPlace& screen) const { return hidesScreen(covered_, screen); }

bool ShellExtensionCoverage::reveals(const ScreenPlace& screen) const {
    return platform::isFullyCovered(screen.area, revealed_);
}

void ShellExtensionCoverage::changed() {
    g_autoptr(GVariant) covered = extension_.property("CoveredMonitors");
    g_autoptr(GVariant) revealed = extension_.property("RevealedMonitors");
    covered_ = coveringWindows(monitorRects(covered));
    revealed_ = monitorRects(revealed);
    const bool found = covered != nullptr;
    // Either message is logged once at most, and once the extension was found its later absence is
    // not logged.
    if (found && !toldFound_) {
        toldFound_ = true;
        log_("coverage by GNOME Shell's windows and its lock screen from Velmo's shell extension");
    } else if (!found && !toldFound_ && !toldMissing_ && extension_.hasOwner()) {
        // Only under GNOME Shell, which owns its name: elsewhere there is nothing to miss.
        toldMissing_ = true;
        log_("coverage by Wayland windows cannot be known here: GNOME Shell runs without Velmo's extension "
             "(gnome-extensions enable wallpaper@velmo.app), so only XWayland's windows count");
    }
    // Told last, so that observers asking covers or reveals get the new lists.
    tellObservers();
}

} // namespace velmo::gtk
