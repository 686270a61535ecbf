#include "platform/gtk/window/coverage.hpp"

#include <utility>
#include <vector>

namespace velmo::gtk {

Coverage::Observation::~Observation() { stop(); }

Coverage::Observation& Coverage::Observation::operator=(Observation&& other) noexcept {
    if (this == &other) return *this;
    stop();
    observers_ = std::move(other.observers_);
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void Coverage::Observation::stop() {
    if (const auto observers = observers_.lock()) observers->changed.erase(id_);
    observers_.reset();
}

Coverage::Coverage() : observers_(std::make_shared<Observers>()) {}

Coverage::~Coverage() = default;

Coverage::Observation Coverage::observe(std::function<void()> changed) {
    const std::uint64_t id = observers_->nextId++;
    observers_->changed.emplace(id, std::move(changed));
    return {observers_, id};
}

void Coverage::tellObservers() const {
    // An observer may stop observing, its own or another's, while it hears of the change: each is
    // looked up again before it is told, and told from a copy of its function.
    const auto observers = observers_;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, changed] : observers->changed) ids.push_back(id);
    for (const auto id : ids)
        if (const auto found = observers->changed.find(id); found != observers->changed.end()) {
            const auto changed = found->second;
            changed();
        }
}

} // namespace velmo::gtk
