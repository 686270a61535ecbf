/*
 * Sets up the web view that shows the wallpaper and composes the address of its page. Both take
 * the scheme from OrvaneSchemeHandler, so requests for that address go to the handler registered
 * on the view.
 */
#include "assets/orvane_scheme_handler.hpp"
#include "surface/wallpaper_surface.hpp"

namespace velmo {

std::unique_ptr<platform::WebView> makeWallpaperView(platform::WebViewFactory& factory, platform::Rect frame,
                                                     platform::SchemeHandler& handler) {
    platform::WebViewConfiguration configuration;
    configuration.setURLSchemeHandler(handler, std::string(OrvaneSchemeHandler::scheme));
    configuration.setMediaTypesRequiringUserActionForPlayback(platform::media_types::none);
    // Document start puts the shim in place before the page's own scripts run.
    configuration.addUserScript({std::string(rateShim), platform::UserScriptInjectionTime::atDocumentStart, true});

    auto view = factory.makeWebView(frame, configuration);
    // The same constant colours the window, so no seam shows between the two while the page has
    // yet to paint.
    view->setUnderPageBackgroundColor(wallpaperBackgroundColor);
    return view;
}

platform::Url wallpaperEntryURL(std::string_view view, const std::optional<SpanPlacement>& span) {
    // The view name alone gives app=1 and view=shot by default. Without a span the item is left
    // out, not sent empty.
    std::vector<platform::QueryItem> query{{"app", "1"}, {"view", std::string(view)}};
    if (span) query.push_back({"span", spanQueryValue(*span)});
    const platform::UrlComponents components{
        std::string(OrvaneSchemeHandler::scheme),
        std::string(OrvaneSchemeHandler::host),
        "/tessary/index.html",
        std::move(query),
    };
    // Scheme, host and path are fixed and valid, and query values are encoded whatever they hold.
    return *components.url();
}

} // namespace velmo
