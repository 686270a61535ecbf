/*
 * Setters that alter what an item shows store the value first and then call the observer, which
 * can therefore read the new state back from the item. They notify even when the value is
 * unchanged.
 */
#include "platform/menu.hpp"

namespace velmo::platform {

std::shared_ptr<MenuItem> MenuItem::separator() {
    auto item = std::make_shared<MenuItem>();
    item->separator_ = true;
    return item;
}

void MenuItem::setTitle(std::string title) {
    title_ = std::move(title);
    notifyChanged();
}

void MenuItem::setKeyEquivalent(std::string key) {
    keyEquivalent_ = std::move(key);
    notifyChanged();
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    notifyChanged();
}

void MenuItem::setState(ControlState state) {
    state_ = state;
    // Never reset, so setting the state to off also makes the item a switch.
    hasState_ = true;
    notifyChanged();
}

void MenuItem::setRadio(bool radio) {
    radio_ = radio;
    notifyChanged();
}

// Does not notify the observer, unlike the setters above.
void MenuItem::setAction(std::string selector, std::function<void()> perform) {
    action_ = std::move(selector);
    perform_ = std::move(perform);
}

void MenuItem::performAction() const {
    if (perform_) perform_();
}

void MenuItem::notifyChanged() const {
    if (changed_) changed_();
}

std::shared_ptr<MenuItem> Menu::addItemWithTitle(std::string title, std::string keyEquivalent) {
    auto item = std::make_shared<MenuItem>(std::move(title), std::move(keyEquivalent));
    // The menu and the caller share the item, so later changes through the returned pointer reach
    // the menu's entry.
    items_.push_back(item);
    return item;
}

void Menu::willOpen() {
    if (delegate_) delegate_->menuWillOpen(*this);
}

} // namespace velmo::platform
