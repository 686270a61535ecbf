#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/bytes.hpp"
#include "platform/error.hpp"
#include "platform/url.hpp"

namespace velmo::platform {

using HeaderFields = std::map<std::string, std::string>;

class HttpResponse {
public:
    // None when the parts cannot form a response: a status outside 100...599, an empty HTTP version,
    // or a header name or value that would break the header block (control characters, a name that
    // is not a token).
    static std::optional<HttpResponse> make(Url url, int statusCode, std::string httpVersion, HeaderFields headers);

    const Url& url() const { return url_; }
    int statusCode() const { return statusCode_; }
    const std::string& httpVersion() const { return httpVersion_; }
    const HeaderFields& headerFields() const { return headerFields_; }

private:
    HttpResponse(Url url, int statusCode, std::string httpVersion, HeaderFields headers)
        : url_(std::move(url)), statusCode_(statusCode), httpVersion_(std::move(httpVersion)),
          headerFields_(std::move(headers)) {}

    Url url_;
    int statusCode_;
    std::string httpVersion_;
    HeaderFields headerFields_;
};

// One request of the web view on a private scheme, answered once by a SchemeHandler: with a response
// and its whole body, or with an error.
class SchemeTask {
public:
    virtual ~SchemeTask() = default;
    // The request's URL; none when the request has none the platform could parse.
    virtual const std::optional<Url>& requestUrl() const = 0;
    // Answers the request: the response, then the whole body, then the end of the task. The body is
    // handed over, not copied, on its way to the page.
    virtual void respond(HttpResponse response, Bytes body) = 0;
    // Ends the task with the error: no response and no data.
    virtual void didFailWithError(const Error& error) = 0;
};

class SchemeHandler {
public:
    virtual ~SchemeHandler() = default;
    virtual void startURLSchemeTask(SchemeTask& task) = 0;
    virtual void stopURLSchemeTask(SchemeTask& task) = 0;
};

} // namespace velmo::platform
