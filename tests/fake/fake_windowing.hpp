/*
 * Stands in for the window system and the web engine in tests, drawing nothing and loading
 * nothing. A factory object makes a window or web view, gives it to the caller and keeps plain
 * pointers to it, through which a test reads the recorded state and plays platform events. Product
 * commands come in through the platform interfaces and go to the shared journal; events go out
 * through the delegate that was set. Each window or view removes itself from its factory's list
 * when destroyed, so the factory and the journal must outlive it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fake/journal.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace velmo::fake {

// Only the level, frame, delegate and ordering are kept as state; the title, colour and other
// settings can be checked through the journal alone.
class FakeWindow final : public platform::Window {
public:
    // The journal, role and list are held by reference and must outlive the window; a temporary
    // passed as role would be gone before role() is read.
    FakeWindow(Journal& journal, platform::Rect frame, const platform::WindowRole& role, std::vector<FakeWindow*>& live)
        : journal_(journal), frame_(frame), role_(role), live_(live) {
        live_.push_back(this);
    }
    ~FakeWindow() override;
    // A copy would bypass the constructor that enters the window in the live list, and the list
    // would then miss a window.
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    void setTitle(const std::string& title) override { record("setTitle " + title); }
    void setBackgroundColor(platform::Color color) override;
    void setReleasedWhenClosed(bool released) override {
        record(std::string("setReleasedWhenClosed ") + (released ? "true" : "false"));
    }
    void setIgnoresMouseEvents(bool ignores) override {
        record(std::string("setIgnoresMouseEvents ") + (ignores ? "true" : "false"));
    }
    void setCollectionBehavior(std::uint64_t behavior) override {
        record("setCollectionBehavior " + std::to_string(behavior));
    }
    void setLevel(platform::WindowLevel level) override;
    platform::WindowLevel level() const override { return level_; }
    void setDelegate(platform::WindowDelegate* delegate) override;
    // Which view was passed is not kept; the journal shows only that the call was made and when.
    void setContentView(platform::WebView&) override { record("setContentView"); }
    void orderFrontRegardless() override;
    void setFrame(platform::Rect frame, bool display) override;
    platform::Rect frame() const override { return frame_; }
    std::uint64_t occlusionState() const override { return occlusion_; }

    // Test controls.
    void setVisible(bool visible); // changes the occlusion state and tells the delegate
    const platform::WindowRole& role() const { return role_; }
    platform::WindowDelegate* delegate() const { return delegate_; }
    // True from the first orderFrontRegardless() on. It is independent of occlusionState(), which
    // setVisible() changes.
    bool isOnScreen() const { return ordered_; }

private:
    void record(const std::string& call) { journal_.record("window." + call); }

    Journal& journal_;
    platform::Rect frame_;
    const platform::WindowRole& role_;
    std::vector<FakeWindow*>& live_;
    platform::WindowLevel level_ = 0;
    platform::WindowDelegate* delegate_ = nullptr;
    // Starts as visible even before the window is ordered front, so a test for a hidden window has
    // to call setVisible(false).
    std::uint64_t occlusion_ = platform::occlusion_state::visible;
    bool ordered_ = false;
};

class FakeWindowServer final : public platform::WindowServer {
public:
    // The desktop icons' level as macOS reports it; any value would do.
    static constexpr platform::WindowLevel defaultDesktopIconLevel = -2147483603;

    explicit FakeWindowServer(Journal& journal) : journal_(journal) {}

    // The screens of screens_, named after screenNames_ where it names them, else "screen N".
    std::vector<platform::Screen> screens() const override;
    // The key is ignored: whichever level is asked for, the answer is desktopIconLevel, which a
    // test may change.
    platform::WindowLevel windowLevelForKey(platform::WindowLevelKey) const override { return desktopIconLevel; }
    std::unique_ptr<platform::Window> makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                 const platform::WindowRole& role) override;

    // Read afresh by each screens() call, so a test can add, remove or resize screens between
    // calls.
    std::vector<platform::Rect> screens_{platform::Rect{{0, 0}, {1920, 1080}}};
    platform::WindowLevel desktopIconLevel = defaultDesktopIconLevel;
    std::vector<std::string> screenNames_;
    // Null until the first makeWindow(). It does not own the window and is not reset when the
    // window is destroyed, so use it only while the caller keeps that window.
    FakeWindow* lastWindow = nullptr;
    std::vector<FakeWindow*> windows; // the windows that exist, oldest first

private:
    Journal& journal_;
};

class FakeWebView final : public platform::WebView {
public:
    FakeWebView(Journal& journal, platform::Rect frame, const platform::WebViewConfiguration& configuration,
                std::vector<FakeWebView*>& live, std::uintptr_t processKey)
        : frame(frame), configuration(configuration), processKey(processKey), journal_(journal), live_(live) {
        live_.push_back(this);
    }
    ~FakeWebView() override;
    FakeWebView(const FakeWebView&) = delete;
    FakeWebView& operator=(const FakeWebView&) = delete;

    void setUnderPageBackgroundColor(platform::Color color) override;
    void setNavigationDelegate(platform::NavigationDelegate* delegate) override;
    void evaluateJavaScript(const std::string& statement) override;
    void loadRequest(const platform::UrlRequest& request) override;
    std::uintptr_t webProcessKey() const override { return processKey; }

    // Test controls: what the web view would report.
    void finishLoading() { delegate_->didFinishNavigation(); }
    // The delegate is called directly, before this returns, so the product must have set one
    // first.
    void failLoading(const platform::Error& error) { delegate_->didFailNavigation(error); }
    void failProvisionalLoading(const platform::Error& error) { delegate_->didFailProvisionalNavigation(error); }
    // Reports for this view alone; FakeWebViewFactory::stopProcessOf() calls it on every view with
    // the same process key.
    void terminateContentProcess() { delegate_->webContentProcessDidTerminate(); }

    const platform::Rect frame;
    // A copy, unlike the role of a FakeWindow, so it can still be read after the caller's
    // configuration is gone.
    const platform::WebViewConfiguration configuration;
    const std::uintptr_t processKey;
    // Empty until a colour is set, which lets a test tell "never set" from any real colour.
    std::optional<platform::Color> underPageBackgroundColor;
    std::vector<std::string> evaluatedStatements;
    std::vector<platform::UrlRequest> loadedRequests;

private:
    Journal& journal_;
    std::vector<FakeWebView*>& live_;
    platform::NavigationDelegate* delegate_ = nullptr;
};

class FakeWebViewFactory final : public platform::WebViewFactory {
public:
    explicit FakeWebViewFactory(Journal& journal) : journal_(journal) {}
    std::unique_ptr<platform::WebView> makeWebView(platform::Rect frame,
                                                   const platform::WebViewConfiguration& configuration) override;
    // Test control: every view shows its page from one web process, as WebKitGTK's related views do.
    // Otherwise each view has its own.
    bool oneProcess = false;
    // Test control: the process of `view` stops, and so every view it serves does.
    void stopProcessOf(const FakeWebView& view);
    FakeWebView* lastView = nullptr;
    std::vector<FakeWebView*> views; // the views that exist, oldest first

private:
    Journal& journal_;
    // The last key given to a view with a process of its own; views made while oneProcess is set
    // do not advance it.
    std::uintptr_t processesStarted_ = 0;
};

} // namespace velmo::fake
