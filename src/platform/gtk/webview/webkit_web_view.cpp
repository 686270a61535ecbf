/*
 * Builds a WebKitGTK view from the product's configuration and turns WebKit's signals into calls
 * on the navigation delegate. The first living view makes a web context with the private schemes
 * on it, and views made while another lives join the oldest one's. A load marks the view as
 * expecting a web process, and the commit, failure or termination signal clears that mark. Two
 * flags, reset when a load starts, decide which delegate call a failure or a finish becomes.
 */
#include "platform/gtk/webview/webkit_web_view.hpp"

#include <vector>

#include "platform/gtk/webview/webkit_scheme_task.hpp"

namespace velmo::gtk {
namespace {

void serveSchemeRequest(WebKitURISchemeRequest* request, gpointer handler) {
    // The task lives on this stack frame, so the handler has to answer before it returns;
    // otherwise the task's destructor fails the request as cancelled.
    WebKitSchemeTask task(request);
    static_cast<platform::SchemeHandler*>(handler)->startURLSchemeTask(task);
}

// Audio alone still lets silent media start by itself; a mask with any other bit, such as audio
// together with another type, denies autoplay altogether.
WebKitAutoplayPolicy autoplayPolicy(std::uint64_t mediaTypesRequiringUserAction) {
    if (mediaTypesRequiringUserAction == platform::media_types::none) return WEBKIT_AUTOPLAY_ALLOW;
    if (mediaTypesRequiringUserAction == platform::media_types::audio) return WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND;
    return WEBKIT_AUTOPLAY_DENY;
}

WebKitWebContext* makeContext(const platform::WebViewConfiguration& configuration) {
    WebKitWebContext* context = webkit_web_context_new();
    // The handler goes in as a bare pointer with no destroy function, so it must outlive the
    // context that calls it.
    for (const auto& registration : configuration.schemeHandlers())
        webkit_web_context_register_uri_scheme(context, registration.scheme.c_str(), serveSchemeRequest,
                                               registration.handler, nullptr);
    return context;
}

WebKitUserContentManager* makeContentManager(const platform::WebViewConfiguration& configuration) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const auto& script : configuration.userScripts()) {
        WebKitUserScript* userScript = webkit_user_script_new(
            script.source.c_str(),
            script.forMainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            script.injectionTime == platform::UserScriptInjectionTime::atDocumentStart
                ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
            nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, userScript);
        webkit_user_script_unref(userScript);
    }
    return manager;
}

// The URL error code stays empty, so the delegate gets only WebKit's message, or an empty text if
// there is none.
platform::Error errorOf(const GError* error) {
    return platform::Error{std::nullopt, error->message ? error->message : ""};
}

} // namespace

WebKitView::WebKitView(platform::Rect, const platform::WebViewConfiguration& configuration, bool acceleratedCompositing,
                       BackendLog log)
    : log_(std::move(log)) {
    WebKitUserContentManager* contentManager = makeContentManager(configuration);
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies(
        "autoplay", autoplayPolicy(configuration.mediaTypesRequiringUserActionForPlayback()), nullptr);
    // The view starts with its rendering policy: a related view whose policy changes after it is made
    // never paints in WebKitGTK 2.54.
    WebKitSettings* settings = webkit_settings_new();
    if (!acceleratedCompositing)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // A view made while another lives is related to the oldest one: it shares its context (with the
    // schemes registered on it) and its web process, which costs one process's memory less a screen.
    if (live().empty()) {
        // Scheme handlers are read only here: a related view brings its own scripts, settings and
        // policies, but requests go to the handlers of the view that made the context.
        WebKitWebContext* context = makeContext(configuration);
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                             "user-content-manager", contentManager, "website-policies", policies,
                                             nullptr));
        g_object_unref(context);
    } else {
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", live().front()->view_, "settings",
                                             settings, "user-content-manager", contentManager, "website-policies",
                                             policies, nullptr));
    }
    // A new widget has a floating reference; sinking it makes this object an owner, whether or not
    // a window ever holds the widget.
    g_object_ref_sink(view_);
    // The view keeps its own references to these objects, so the local ones can go.
    g_object_unref(settings);
    g_object_unref(policies);
    g_object_unref(contentManager);
    live().push_back(this);

    // The handlers receive a bare pointer to this object, which is why the destructor disconnects
    // them.
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
}

// The list does not own its views: each adds itself at the end of its constructor and leaves in
// its destructor, so the front is the oldest one alive.
std::vector<WebKitView*>& WebKitView::live() {
    static std::vector<WebKitView*> views;
    return views;
}

WebKitView::~WebKitView() {
    // Leaving the list first keeps a later view from being related to this one. The handlers are
    // disconnected before the unref because a container may keep the widget alive longer than this
    // object.
    std::erase(live(), this);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
}

void WebKitView::setUnderPageBackgroundColor(platform::Color color) {
    const GdkRGBA rgba{color.red, color.green, color.blue, color.alpha};
    webkit_web_view_set_background_color(view_, &rgba);
}

void WebKitView::evaluateJavaScript(const std::string& statement) {
    // No callback is given, so the script's result and any error it raises are dropped.
    webkit_web_view_evaluate_javascript(view_, statement.c_str(), gssize(statement.size()), nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

void WebKitView::loadRequest(const platform::UrlRequest& request) {
    WebKitURIRequest* uriRequest = webkit_uri_request_new(request.url.string().c_str());
    // The mark is set before the load is asked for, so that recvmsg already sees it when WebKit
    // reads the pid of a process started for this load.
    processStart_.expect(); // a view without a running web process starts one for the load
    webkit_web_view_load_request(view_, uriRequest);
    g_object_unref(uriRequest);
}

// Views sharing a context return the same key; it serves for comparison and is no process id.
std::uintptr_t WebKitView::webProcessKey() const {
    return reinterpret_cast<std::uintptr_t>(webkit_web_view_get_context(view_));
}

void WebKitView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* view = static_cast<WebKitView*>(self);
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        view->committed_ = false;
        view->failed_ = false;
        break;
    case WEBKIT_LOAD_COMMITTED:
        view->committed_ = true;
        // A committed page proves that the web process is running, so the wait for its start is
        // over.
        view->processStart_.settle();
        break;
    case WEBKIT_LOAD_FINISHED:
        // WebKit also reports a failed load as finished; the failure has been told already.
        if (!view->failed_ && view->delegate_) view->delegate_->didFinishNavigation();
        break;
    default:
        break;
    }
}

gboolean WebKitView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) {
    auto* view = static_cast<WebKitView*>(self);
    view->failed_ = true;
    view->processStart_.settle();
    if (view->delegate_) {
        // A failure after the commit concerns a page already being shown; before it, the load was
        // still provisional.
        if (view->committed_) view->delegate_->didFailNavigation(errorOf(error));
        else view->delegate_->didFailProvisionalNavigation(errorOf(error));
    }
    return TRUE; // no error page: the view keeps what it shows
}

void WebKitView::onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    auto* view = static_cast<WebKitView*>(self);
    view->processStart_.settle();
    static bool toldOfStandIn = false;
    if (takeStandInAnswered() && !toldOfStandIn && view->log_) {
        toldOfStandIn = true;
        view->log_("a web process ended before it told WebKit its pid; Velmo answered for it, so that WebKit reports "
                   "it stopped instead of ending Velmo");
    }
    if (view->delegate_) view->delegate_->webContentProcessDidTerminate();
}

} // namespace velmo::gtk
