/*
 * Turns the product's setter calls on fake windows and web views into journal lines, and stores
 * the values that tests or getters read later. Calls that play the platform's part, a visibility
 * change or a stopped process, go to the delegate instead and write no line here. The factories
 * pass ownership to the caller and keep plain pointers in shared lists, from which the destructors
 * take them out.
 */
#include "fake/fake_windowing.hpp"

#include "fake/text.hpp"

namespace velmo::fake {
namespace {

// Origin first, then size: {{0, 0}, {1920, 1080}} reads "0,0 1920x1080".
std::string describe(platform::Rect rect) {
    return number(rect.origin.x) + "," + number(rect.origin.y) + " " + number(rect.size.width) + "x" +
           number(rect.size.height);
}

std::string describe(platform::Color color) {
    return number(color.red) + " " + number(color.green) + " " + number(color.blue) + " " + number(color.alpha);
}

// The remaining pointers keep their order, which the "oldest first" lists depend on.
template <typename Fake>
void forget(std::vector<Fake*>& live, Fake* gone) {
    std::erase(live, gone);
}

} // namespace

FakeWindow::~FakeWindow() { forget(live_, this); }

FakeWebView::~FakeWebView() { forget(live_, this); }

void FakeWindow::setBackgroundColor(platform::Color color) { record("setBackgroundColor " + describe(color)); }

void FakeWindow::setLevel(platform::WindowLevel level) {
    level_ = level;
    record("setLevel " + std::to_string(level));
}

// Both texts begin with "setDelegate", so a journal search by that prefix also finds the call that
// clears the delegate.
void FakeWindow::setDelegate(platform::WindowDelegate* delegate) {
    delegate_ = delegate;
    record(delegate ? "setDelegate" : "setDelegate none");
}

void FakeWindow::orderFrontRegardless() {
    ordered_ = true;
    record("orderFrontRegardless");
}

void FakeWindow::setFrame(platform::Rect frame, bool display) {
    frame_ = frame;
    record("setFrame " + describe(frame) + (display ? " display" : ""));
}

void FakeWindow::setVisible(bool visible) {
    // Stored before the delegate is told, so that a delegate asking occlusionState() during the
    // call gets the new value.
    occlusion_ = visible ? platform::occlusion_state::visible : 0;
    if (delegate_) delegate_->windowDidChangeOcclusionState();
}

std::vector<platform::Screen> FakeWindowServer::screens() const {
    std::vector<platform::Screen> screens;
    // With two screens and the single name "Left" the result is "Left" and "screen 2"; surplus
    // names are ignored.
    for (std::size_t index = 0; index < screens_.size(); ++index)
        screens.push_back({screens_[index],
                           index < screenNames_.size() ? screenNames_[index] : "screen " + std::to_string(index + 1)});
    return screens;
}

std::unique_ptr<platform::Window> FakeWindowServer::makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                               const platform::WindowRole& role) {
    journal_.record("window.make " + describe(contentRect) + " style " + std::to_string(styleMask));
    auto window = std::make_unique<FakeWindow>(journal_, contentRect, role, windows);
    lastWindow = window.get();
    return window;
}

void FakeWebView::setUnderPageBackgroundColor(platform::Color color) {
    underPageBackgroundColor = color;
    journal_.record("webView.setUnderPageBackgroundColor " + describe(color));
}

void FakeWebView::setNavigationDelegate(platform::NavigationDelegate* delegate) {
    delegate_ = delegate;
    journal_.record("webView.setNavigationDelegate");
}

void FakeWebView::evaluateJavaScript(const std::string& statement) {
    evaluatedStatements.push_back(statement);
    journal_.record("webView.evaluateJavaScript " + statement);
}

void FakeWebView::loadRequest(const platform::UrlRequest& request) {
    loadedRequests.push_back(request);
    journal_.record("webView.loadRequest " + request.url.string());
}

std::unique_ptr<platform::WebView>
FakeWebViewFactory::makeWebView(platform::Rect frame, const platform::WebViewConfiguration& configuration) {
    journal_.record("webView.make " + describe(frame));
    // Separate processes get the keys 1, 2, 3 and so on; views made while oneProcess is set share
    // key 1.
    auto view =
        std::make_unique<FakeWebView>(journal_, frame, configuration, views, oneProcess ? 1 : ++processesStarted_);
    lastView = view.get();
    return view;
}

void FakeWebViewFactory::stopProcessOf(const FakeWebView& view) {
    // Matching goes by key, so views that share a process are told one after another, oldest
    // first.
    for (FakeWebView* each : views)
        if (each->processKey == view.processKey) each->terminateContentProcess();
}

} // namespace velmo::fake
