#pragma once

#include <memory>

#include "platform/clock.hpp"
#include "platform/run_loop.hpp"
#include "updates/check_schedule.hpp"
#include "updates/update_context.hpp"
#include "updates/update_session.hpp"
#include "updates/update_settings.hpp"

namespace velmo::updates {

// Looks shortly after start-up and then every hour whether a scheduled check is due, and starts
// one when automatic checking is on.
class AutomaticChecks {
public:
    AutomaticChecks(const UpdateContext& context, const UpdateSettings& settings, const CheckRecord& record,
                    UpdateSession& session);
    ~AutomaticChecks();
    AutomaticChecks(const AutomaticChecks&) = delete;
    AutomaticChecks& operator=(const AutomaticChecks&) = delete;

private:
    void evaluate();

    platform::Clock& clock_;
    const UpdateSettings& settings_;
    const CheckRecord& record_;
    UpdateSession& session_;
    std::shared_ptr<platform::Timer> firstLook_;
    std::shared_ptr<platform::Timer> hourlyLook_;
};

} // namespace velmo::updates
