#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.hpp"
#include "platform/error.hpp"
#include "platform/geometry.hpp"
#include "platform/url.hpp"

namespace velmo::platform {

class SchemeHandler;

enum class UserScriptInjectionTime : int { atDocumentStart = 0, atDocumentEnd = 1 };

struct UserScript {
    std::string source;
    UserScriptInjectionTime injectionTime = UserScriptInjectionTime::atDocumentStart;
    bool forMainFrameOnly = true;
};

namespace media_types {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t audio = 1;
inline constexpr std::uint64_t video = 2;
inline constexpr std::uint64_t all = ~std::uint64_t{0};
} // namespace media_types

struct SchemeRegistration {
    std::string scheme;
    SchemeHandler* handler; // not owned; outlives every web view made with it
};

// Everything a web view is made with; read once when the view is created.
class WebViewConfiguration {
public:
    void setURLSchemeHandler(SchemeHandler& handler, std::string scheme) {
        schemeHandlers_.push_back({std::move(scheme), &handler});
    }
    void setMediaTypesRequiringUserActionForPlayback(std::uint64_t types) { mediaTypesRequiringUserAction_ = types; }
    void addUserScript(UserScript script) { userScripts_.push_back(std::move(script)); }

    const std::vector<SchemeRegistration>& schemeHandlers() const { return schemeHandlers_; }
    std::uint64_t mediaTypesRequiringUserActionForPlayback() const { return mediaTypesRequiringUserAction_; }
    const std::vector<UserScript>& userScripts() const { return userScripts_; }

private:
    std::vector<SchemeRegistration> schemeHandlers_;
    std::uint64_t mediaTypesRequiringUserAction_ = media_types::all;
    std::vector<UserScript> userScripts_;
};

enum class RequestCachePolicy : int { useProtocolCachePolicy = 0, reloadIgnoringLocalCacheData = 1 };

struct UrlRequest {
    Url url;
    RequestCachePolicy cachePolicy = RequestCachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60;
};

class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;
    virtual void didFinishNavigation() = 0;
    // The load failed after it was committed.
    virtual void didFailNavigation(const Error& error) = 0;
    // The load failed before anything was committed.
    virtual void didFailProvisionalNavigation(const Error& error) = 0;
    virtual void webContentProcessDidTerminate() = 0;
};

class WebView {
public:
    virtual ~WebView() = default;
    virtual void setUnderPageBackgroundColor(Color color) = 0;
    virtual void setNavigationDelegate(NavigationDelegate* delegate) = 0;
    // Runs a statement in the page's main frame; its result is not reported.
    virtual void evaluateJavaScript(const std::string& statement) = 0;
    virtual void loadRequest(const UrlRequest& request) = 0;
    // Views with the same key show their pages from one web process: when it stops, they all stop.
    virtual std::uintptr_t webProcessKey() const = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    // A view that fills the window it is put in and follows its size.
    virtual std::unique_ptr<WebView> makeWebView(Rect frame, const WebViewConfiguration& configuration) = 0;
};

} // namespace velmo::platform
