/*
 * Makes status items and answers modal alerts for tests, journalling each call before acting on
 * it.
 */
#include "fake/fake_interface.hpp"

#include "fake/text.hpp"

#include <utility>

namespace velmo::fake {

std::unique_ptr<platform::StatusItem> FakeStatusBar::statusItemWithLength(double length) {
    journal_.record("statusBar.statusItemWithLength " + number(length));
    auto item = std::make_unique<FakeStatusItem>(journal_, length, itemsHaveButtons);
    lastItem = item.get();
    return item;
}

platform::AlertOutcome FakeAlertPresenter::runModal(const platform::Alert& alert) {
    journal_.record("alert.runModal " + alert.messageText);
    shown.push_back(alert);
    // Taking the action out before calling it makes it run once, and leaves the slot free for the
    // action to set up a nested alert.
    if (auto action = std::exchange(whileUp_, nullptr)) {
        ++showing_;
        action();
        --showing_;
    }
    // Read after the action, so an outcome the action queues can still answer this alert.
    if (script_.empty()) return platform::AlertOutcome{};
    const auto outcome = script_.front();
    script_.pop_front();
    return outcome;
}

} // namespace velmo::fake
