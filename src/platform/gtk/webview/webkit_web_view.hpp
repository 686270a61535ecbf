#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/webview/web_process_start.hpp"
#include "platform/gtk/window/widget_view.hpp"
#include "platform/web_view.hpp"

namespace velmo::gtk {

// A WebKitWebView with a web context on which the configuration's private schemes are registered:
// its own, or, while another view lives (one a screen), the oldest one's, with its web process.
// Navigation events reach the delegate as the product names them.
class WebKitView final : public platform::WebView, public WidgetView {
public:
    // The frame is not kept: the window the view goes into gives it its size. Without accelerated
    // compositing WebKit paints the page on the CPU (see WebRendering).
    WebKitView(platform::Rect frame, const platform::WebViewConfiguration& configuration, bool acceleratedCompositing,
               BackendLog log);
    ~WebKitView() override;
    WebKitView(const WebKitView&) = delete;
    WebKitView& operator=(const WebKitView&) = delete;

    void setUnderPageBackgroundColor(platform::Color color) override;
    void setNavigationDelegate(platform::NavigationDelegate* delegate) override { delegate_ = delegate; }
    void evaluateJavaScript(const std::string& statement) override;
    // WebKitGTK has neither a per-request timeout nor a per-request cache policy; its defaults apply.
    void loadRequest(const platform::UrlRequest& request) override;
    // Related views share their context, and with it the web process.
    std::uintptr_t webProcessKey() const override;

    GtkWidget* widget() const override { return GTK_WIDGET(view_); }

private:
    // The views that exist, oldest first.
    static std::vector<WebKitView*>& live();
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
    static void onProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);

    BackendLog log_;
    WebKitWebView* view_;
    platform::NavigationDelegate* delegate_ = nullptr;
    WebProcessStart processStart_; // from a load until WebKit commits it, fails it or loses its process
    bool committed_ = false;
    bool failed_ = false;
};

} // namespace velmo::gtk
