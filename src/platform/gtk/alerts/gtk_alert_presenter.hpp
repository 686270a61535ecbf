#pragma once

#include "platform/alert.hpp"

namespace velmo::gtk {

// Alerts as modal GtkMessageDialogs. The first button is the default one and, following the GNOME
// convention, sits at the trailing end; the others precede it in order. The suppression checkbox
// sits under the informative text. The dialog comes to the front above other applications and
// stays above them while it is shown. Closing it without a button (Escape, the window manager)
// counts as the default button.
class GtkAlertPresenter final : public platform::AlertPresenter {
public:
    platform::AlertOutcome runModal(const platform::Alert& alert) override;
    bool isShowingAlert() const override { return showing_ > 0; }

private:
    // Alerts whose loop runs, one inside the other when an alert comes up while another waits.
    int showing_ = 0;
};

} // namespace velmo::gtk
