#pragma once

#include <webkit2/webkit2.h>

#include "platform/scheme.hpp"

namespace velmo::gtk {

// One request on a private scheme, as WebKit hands it over. The response, the body and the end
// are collected and passed to WebKit in one piece when the task finishes. A task that its handler
// leaves unanswered is failed when it goes, so the page never waits for it.
class WebKitSchemeTask final : public platform::SchemeTask {
public:
    explicit WebKitSchemeTask(WebKitURISchemeRequest* request);
    ~WebKitSchemeTask() override;
    WebKitSchemeTask(const WebKitSchemeTask&) = delete;
    WebKitSchemeTask& operator=(const WebKitSchemeTask&) = delete;

    const std::optional<platform::Url>& requestUrl() const override { return url_; }
    void didReceiveResponse(const platform::HttpResponse& response) override;
    void didReceiveData(const platform::Bytes& data) override;
    void didFinish() override;
    void didFailWithError(const platform::Error& error) override;

private:
    WebKitURISchemeRequest* request_;
    std::optional<platform::Url> url_;
    std::optional<platform::HttpResponse> response_;
    platform::Bytes body_;
    bool ended_ = false;
};

} // namespace velmo::gtk
