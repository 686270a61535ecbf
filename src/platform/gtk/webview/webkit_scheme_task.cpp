#include "platform/gtk/webview/webkit_scheme_task.hpp"

namespace velmo::gtk {

WebKitSchemeTask::WebKitSchemeTask(WebKitURISchemeRequest* request)
    : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))) {
    if (const char* uri = webkit_uri_scheme_request_get_uri(request_)) url_ = platform::Url::parse(uri);
}

WebKitSchemeTask::~WebKitSchemeTask() {
    if (!ended_) didFailWithError(platform::makeUrlError(platform::UrlError::cancelled));
    g_object_unref(request_);
}

void WebKitSchemeTask::didReceiveResponse(const platform::HttpResponse& response) { response_ = response; }

void WebKitSchemeTask::didReceiveData(const platform::Bytes& data) {
    body_.insert(body_.end(), data.begin(), data.end());
}

void WebKitSchemeTask::didFinish() {
    if (ended_) return;
    if (!response_) {
        didFailWithError(platform::makeUrlError(platform::UrlError::cannotParseResponse));
        return;
    }
    ended_ = true;

    GBytes* bytes = g_bytes_new(body_.data(), body_.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(body_.size()));
    webkit_uri_scheme_response_set_status(response, guint(response_->statusCode()), nullptr);

    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response_->headerFields()) {
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
            webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers

    webkit_uri_scheme_request_finish_with_response(request_, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void WebKitSchemeTask::didFailWithError(const platform::Error& error) {
    if (ended_) return;
    ended_ = true;
    // WebKit's own code for a cancelled load, so that it treats it as one; every other failure is plain.
    const bool cancelled = error.urlError == platform::UrlError::cancelled;
    GError* gerror = g_error_new_literal(WEBKIT_NETWORK_ERROR,
                                         cancelled ? WEBKIT_NETWORK_ERROR_CANCELLED : WEBKIT_NETWORK_ERROR_FAILED,
                                         error.localizedDescription.c_str());
    webkit_uri_scheme_request_finish_error(request_, gerror);
    g_error_free(gerror);
}

} // namespace velmo::gtk
