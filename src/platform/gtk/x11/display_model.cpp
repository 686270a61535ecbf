/*
 * Joins changes into one notification: each change drops the snapshot at once and adds its bits to
 * a mask, which a single idle callback hands to the observers.
 */
#include "platform/gtk/x11/display_model.hpp"

namespace velmo::gtk {

DisplayModel::DisplayModel(WindowReader& reader, const X11Atoms& atoms, ::Window root)
    : reader_(reader), atoms_(atoms), root_(root) {}

DisplayModel::~DisplayModel() {
    if (pendingTell_) g_source_remove(pendingTell_);
}

void DisplayModel::changed(DisplayChanges changes) {
    snapshot_.reset();
    // clientStacking (1) followed by windows (4) is told once, as 5.
    untold_ |= changes;
    if (!pendingTell_) pendingTell_ = g_idle_add(tellObservers, this);
}

DisplaySnapshot& DisplayModel::snapshot() {
    if (!snapshot_) snapshot_.emplace(reader_, atoms_, root_, announced_);
    return *snapshot_;
}

void DisplayModel::observe(const void* observer, std::function<void(DisplayChanges)> changed) {
    observers_.observe(observer, std::move(changed));
}

gboolean DisplayModel::tellObservers(gpointer self) {
    auto* model = static_cast<DisplayModel*>(self);
    // Cleared before telling, so that a change made by an observer schedules a new idle call.
    model->pendingTell_ = 0;
    const DisplayChanges changes = std::exchange(model->untold_, 0);
    model->observers_.tell(changes);
    return G_SOURCE_REMOVE;
}

} // namespace velmo::gtk
