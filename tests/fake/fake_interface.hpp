/*
 * Test doubles for the status bar and for alerts, which keep what the product set in plain fields
 * for a test to read. The bar gives each new item to its caller and keeps only a raw pointer to
 * the latest one. Alerts are copied into a list as they are run and answered in the order the
 * outcomes were queued. The item, the bar and the presenter hold a reference to a journal, which
 * must outlive them.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake/journal.hpp"
#include "platform/alert.hpp"
#include "platform/menu.hpp"
#include "platform/status_bar.hpp"

namespace velmo::fake {

class FakeStatusBarButton final : public platform::StatusBarButton {
public:
    void setImage(const platform::Image& newImage) override { image = newImage; }
    void setTitle(const std::string& newTitle) override { title = newTitle; }
    void setToolTip(const std::string& newToolTip) override { toolTip = newToolTip; }

    // These stay empty until their setter is called, so a test can tell a title never set from one
    // set to an empty string.
    std::optional<platform::Image> image;
    std::optional<std::string> title;
    std::optional<std::string> toolTip;
};

class FakeStatusItem final : public platform::StatusItem {
public:
    FakeStatusItem(Journal& journal, double length, bool hasButton)
        : length(length), hasButton_(hasButton), journal_(journal) {}

    // Points into the item, so it is valid only while the item lives. Without a button the product
    // gets null, though shownButton still returns the untouched member.
    platform::StatusBarButton* button() override { return hasButton_ ? &button_ : nullptr; }
    void setMenu(std::shared_ptr<platform::Menu> newMenu) override {
        menu = std::move(newMenu);
        journal_.record("statusItem.setMenu");
    }

    // What the user would see when opening the menu: the delegate refreshes it first.
    platform::Menu& open() {
        // Needs a menu, so setMenu has to come first.
        menu->willOpen();
        return *menu;
    }

    const double length;
    std::shared_ptr<platform::Menu> menu;
    const FakeStatusBarButton& shownButton() const { return button_; }

private:
    bool hasButton_;
    FakeStatusBarButton button_;
    Journal& journal_;
};

class FakeStatusBar final : public platform::StatusBar {
public:
    explicit FakeStatusBar(Journal& journal) : journal_(journal) {}
    std::unique_ptr<platform::StatusItem> statusItemWithLength(double length) override;
    bool hasHost() const override { return hostShowsItems; }

    // Read when an item is made; a later change leaves existing items as they were.
    bool itemsHaveButtons = true;
    bool hostShowsItems = true;
    // Not owned: usable only until the caller that received the item destroys it.
    FakeStatusItem* lastItem = nullptr;

private:
    Journal& journal_;
};

// Alerts answered from a script of outcomes; with nothing scripted, the default button is chosen.
// What the test does while the next alert waits for the user runs inside runModal.
class FakeAlertPresenter final : public platform::AlertPresenter {
public:
    explicit FakeAlertPresenter(Journal& journal) : journal_(journal) {}
    platform::AlertOutcome runModal(const platform::Alert& alert) override;
    bool isShowingAlert() const override { return showing_ > 0; }

    void answerNext(platform::AlertOutcome outcome) { script_.push_back(outcome); }
    void whileNextIsUp(std::function<void()> action) { whileUp_ = std::move(action); }
    std::vector<platform::Alert> shown;

private:
    Journal& journal_;
    std::deque<platform::AlertOutcome> script_;
    std::function<void()> whileUp_;
    // Above zero only while a whileNextIsUp action runs. It is a count so that a nested alert with
    // its own action goes from 2 back to 1, leaving the outer one showing.
    int showing_ = 0;
};

} // namespace velmo::fake
