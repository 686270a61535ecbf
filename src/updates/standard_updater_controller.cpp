/*
 * Builds the parts of the updater on one shared context and starts the timed checks when asked to.
 */
#include "updates/standard_updater_controller.hpp"

namespace velmo::updates {

StandardUpdaterController::StandardUpdaterController(const UpdateContext& context, bool startingUpdater)
    : settings_(context.defaults), record_(context.defaults), session_(context, settings_, record_) {
    // The timed checks refer to the three members above; declared after them, they are destroyed
    // first.
    if (startingUpdater) automaticChecks_ = std::make_unique<AutomaticChecks>(context, settings_, record_, session_);
}

} // namespace velmo::updates
