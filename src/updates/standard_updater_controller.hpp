#pragma once

#include <memory>

#include "platform/updater.hpp"
#include "updates/automatic_checks.hpp"
#include "updates/check_schedule.hpp"
#include "updates/update_context.hpp"
#include "updates/update_session.hpp"
#include "updates/update_settings.hpp"

namespace velmo::updates {

// The updater the application holds: its two settings, the check the user asks for, and, once
// started, the scheduled checks.
class StandardUpdaterController final : public platform::UpdaterController {
public:
    StandardUpdaterController(const UpdateContext& context, bool startingUpdater);

    platform::Updater& updater() override { return settings_; }
    void checkForUpdates() override { session_.check(CheckOrigin::user); }

private:
    UpdateSettings settings_;
    CheckRecord record_;
    UpdateSession session_;
    std::unique_ptr<AutomaticChecks> automaticChecks_; // none until the updater is started
};

} // namespace velmo::updates
