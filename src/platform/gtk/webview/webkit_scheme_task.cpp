/*
 * Carries one WebKit scheme request from its arrival to a single answer, either a response with
 * its body or an error. Both ways of answering set the same ended flag first, so whichever comes
 * first wins and later calls do nothing. The task holds its own reference to the request from
 * construction to destruction, and the destructor answers a request that is still open.
 */
#include "platform/gtk/webview/webkit_scheme_task.hpp"

namespace velmo::gtk {
namespace {

// GBytes over the vector's own buffer, which it keeps until WebKit lets go of the last reference.
GBytes* bytesTakingOver(platform::Bytes body) {
    // The vector moves to the heap so that its buffer outlives this call; the free function
    // deletes it with the last GBytes reference.
    auto* owned = new platform::Bytes(std::move(body));
    return g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer vector) { delete static_cast<platform::Bytes*>(vector); }, owned);
}

} // namespace

WebKitSchemeTask::WebKitSchemeTask(WebKitURISchemeRequest* request)
    : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))) {
    if (const char* uri = webkit_uri_scheme_request_get_uri(request_)) url_ = platform::Url::parse(uri);
}

WebKitSchemeTask::~WebKitSchemeTask() {
    // An unanswered request ends here as cancelled, which must happen before the reference is
    // dropped.
    if (!ended_) didFailWithError(platform::makeUrlError(platform::UrlError::cancelled));
    g_object_unref(request_);
}

void WebKitSchemeTask::respond(platform::HttpResponse response, platform::Bytes body) {
    if (ended_) return;
    ended_ = true;

    // The size is read before the move below empties the body.
    const auto size = body.size();
    GBytes* bytes = bytesTakingOver(std::move(body));
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes); // keeps its own reference
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, gint64(size));
    webkit_uri_scheme_response_set_status(answer, guint(response.statusCode()), nullptr);

    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headerFields()) {
        // Replacing means that of two fields with the same name the later one stays.
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
        // The name is compared without regard to case, so "content-type" also sets the response's
        // type.
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
            webkit_uri_scheme_response_set_content_type(answer, value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(answer, headers); // takes the headers

    webkit_uri_scheme_request_finish_with_response(request_, answer);
    g_object_unref(answer);
    g_object_unref(stream);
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
