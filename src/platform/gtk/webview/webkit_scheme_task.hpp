#pragma once

#include <webkit2/webkit2.h>

#include "platform/scheme.hpp"

namespace velmo::gtk {

// One request on a private scheme, as WebKit hands it over, answered in one piece: the body's buffer
// goes to WebKit as it is, without a copy. A task that its handler leaves unanswered is failed when
// it goes, so the page never waits for it.
class WebKitSchemeTask final : public platform::SchemeTask {
public:
    explicit WebKitSchemeTask(WebKitURISchemeRequest* request);
    ~WebKitSchemeTask() override;
    WebKitSchemeTask(const WebKitSchemeTask&) = delete;
    WebKitSchemeTask& operator=(const WebKitSchemeTask&) = delete;

    const std::optional<platform::Url>& requestUrl() const override { return url_; }
    void respond(platform::HttpResponse response, platform::Bytes body) override;
    void didFailWithError(const platform::Error& error) override;

private:
    WebKitURISchemeRequest* request_;
    std::optional<platform::Url> url_;
    bool ended_ = false;
};

} // namespace velmo::gtk
