/*
 * Runs one test, evaluate, from a single early timer and a repeating one, and hands the session a
 * scheduled check when it passes.
 */
#include "updates/automatic_checks.hpp"

namespace velmo::updates {

AutomaticChecks::AutomaticChecks(const UpdateContext& context, const UpdateSettings& settings,
                                 const CheckRecord& record, UpdateSession& session)
    : clock_(context.clock), settings_(settings), record_(record), session_(session),
      firstLook_(context.runLoop.scheduleTimer(context.timings.firstCheckDelaySeconds, false, [this] { evaluate(); })),
      hourlyLook_(context.runLoop.scheduleTimer(context.timings.recheckIntervalSeconds, true, [this] { evaluate(); })) {
}

AutomaticChecks::~AutomaticChecks() {
    // Both callbacks capture this, so the timers are stopped before the object goes away.
    firstLook_->invalidate();
    hourlyLook_->invalidate();
}

void AutomaticChecks::evaluate() {
    // A look that finds the session busy is dropped, not queued; the next repeating look tests
    // again.
    if (settings_.automaticallyChecksForUpdates() && !session_.isBusy() && record_.isDue(clock_.now())) {
        session_.check(CheckOrigin::schedule);
    }
}

} // namespace velmo::updates
