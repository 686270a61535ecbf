#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wallpaper_app.hpp"
#include "fake/fake_platform.hpp"

namespace velmo::testing {

// A controller launched on the fake platform, with helpers to read what changed since the last look.
class RunningApp {
public:
    // `prepare` sets the fake platform up before the controller is created.
    explicit RunningApp(const std::function<void(fake::FakePlatform&)>& prepare = {}) {
        if (prepare) prepare(fake);
        app = std::make_unique<WallpaperApp>(fake.platform());
        fake.application.setDelegate(app.get());
        fake.application.run();
    }

    fake::FakeWebView& view() const { return *fake.webViews.lastView; }
    fake::FakeWindow& window() const { return *fake.windowServer.lastWindow; }

    // Log messages written since the last call.
    std::vector<std::string> newLogLines() {
        const auto all = fake.logMessages();
        std::vector<std::string> fresh(all.begin() + std::min(seenLogLines_, all.size()), all.end());
        seenLogLines_ = all.size();
        return fresh;
    }

    // Statements evaluated in the page since the last call.
    std::vector<std::string> newStatements() {
        const auto& all = view().evaluatedStatements;
        std::vector<std::string> fresh(all.begin() + std::min(seenStatements_, all.size()), all.end());
        seenStatements_ = all.size();
        return fresh;
    }

    std::size_t loadCount() const { return view().loadedRequests.size(); }

    // Brings the page up and forgets what that logged and pushed.
    void finishLoadAndSettle() {
        view().finishLoading();
        newLogLines();
        newStatements();
    }

    fake::FakePlatform fake;
    std::unique_ptr<WallpaperApp> app;

private:
    std::size_t seenLogLines_ = 0;
    std::size_t seenStatements_ = 0;
};

using Lines = std::vector<std::string>;

// Launch setups that keep the first-run note out of the way.
inline void quietLaunch(fake::FakePlatform& fake) { fake.userDefaults.setBool("skipOnNote", true); }

} // namespace velmo::testing
