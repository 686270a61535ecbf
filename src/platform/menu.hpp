#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmo::platform {

class Menu;

enum class ControlState : int { off = 0, on = 1 };

// What choosing an item does: the receiver and the operation by name (so that a menu can be read
// back and checked), and the bound call.
struct MenuAction {
    std::string target;
    std::string selector;
    std::function<void()> perform;
};

// One entry of a menu. The backend that shows the menu listens for changes to keep what it shows
// in step with the model.
class MenuItem {
public:
    static std::shared_ptr<MenuItem> separator();

    MenuItem() = default;
    MenuItem(std::string title, std::string keyEquivalent)
        : title_(std::move(title)), keyEquivalent_(std::move(keyEquivalent)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    ControlState state() const { return state_; }
    void setState(ControlState state);
    // Whether a state has ever been set: such an item is a switch, shown with its mark on or off.
    bool hasState() const { return hasState_; }
    bool isSeparator() const { return separator_; }
    // A radio item is a switch shown as one choice among the others of its menu.
    bool isRadio() const { return radio_; }
    void setRadio(bool radio);
    // The menu this item opens; such an item has no action of its own.
    const std::shared_ptr<Menu>& submenu() const { return submenu_; }
    void setSubmenu(std::shared_ptr<Menu> submenu) { submenu_ = std::move(submenu); }

    const std::string& target() const { return target_; }
    void setTarget(std::string target) { target_ = std::move(target); }
    const std::string& action() const { return action_; }
    // The selector names the operation; `perform` carries it out.
    void setAction(std::string selector, std::function<void()> perform);
    void performAction() const;

    void setChangeObserver(std::function<void()> observer) { changed_ = std::move(observer); }

private:
    void notifyChanged() const;

    std::string title_;
    std::string keyEquivalent_;
    bool enabled_ = true;
    ControlState state_ = ControlState::off;
    bool hasState_ = false;
    bool separator_ = false;
    bool radio_ = false;
    std::shared_ptr<Menu> submenu_;
    std::string target_;
    std::string action_;
    std::function<void()> perform_;
    std::function<void()> changed_;
};

class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuWillOpen(Menu& menu) = 0;
};

class Menu {
public:
    void setDelegate(MenuDelegate* delegate) { delegate_ = delegate; }
    MenuDelegate* delegate() const { return delegate_; }
    void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
    bool autoenablesItems() const { return autoenablesItems_; }

    void addItem(std::shared_ptr<MenuItem> item) { items_.push_back(std::move(item)); }
    std::shared_ptr<MenuItem> addItemWithTitle(std::string title, std::string keyEquivalent);
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }

    // Called by the backend just before the menu is shown.
    void willOpen();

private:
    MenuDelegate* delegate_ = nullptr;
    bool autoenablesItems_ = true;
    std::vector<std::shared_ptr<MenuItem>> items_;
};

} // namespace velmo::platform
