#include "platform/gtk/updates/update_soup_fetcher.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/gtk/runtime/glib_owner.hpp"
#include "platform/gtk/updates/guri_address_parser.hpp"
#include "updates/address_policy.hpp"

namespace velmo::gtk {
namespace {

constexpr int maxRedirects = 5;
constexpr gsize readChunkSize = 64 * 1024;

bool isRedirect(guint status) {
    return status == SOUP_STATUS_MOVED_PERMANENTLY || status == SOUP_STATUS_FOUND || status == SOUP_STATUS_SEE_OTHER ||
           status == SOUP_STATUS_TEMPORARY_REDIRECT || status == SOUP_STATUS_PERMANENT_REDIRECT;
}

updates::FetchFailure failureOf(const GError* error) {
    if (error->domain == G_TLS_ERROR) return updates::FetchFailure::insecure;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return updates::FetchFailure::timedOut;
    return updates::FetchFailure::unreachable;
}

guint milliseconds(double seconds) {
    return static_cast<guint>(std::clamp(std::llround(seconds * 1000.0), 1LL, static_cast<long long>(G_MAXUINT)));
}

} // namespace

// One fetch, from the first request through redirects to the last byte. It frees itself when it
// ends; once its fetcher is gone it only waits for libsoup to let go of it.
class UpdateSoupFetcher::Request {
public:
    Request(UpdateSoupFetcher& fetcher, const updates::FetchLimits& limits,
            std::function<void(updates::FetchResult)> completion)
        : fetcher_(&fetcher), limits_(limits), completion_(std::move(completion)), cancellable_(g_cancellable_new()) {
        fetcher.running_.insert(this);
        deadline_ = g_timeout_add(milliseconds(limits.timeoutSeconds), &Request::onDeadline, this);
    }

    ~Request() {
        if (deadline_ != 0) g_source_remove(deadline_);
        dropStream();
    }

    // The fetcher is going away: stop, and never call back.
    void detach() {
        fetcher_ = nullptr;
        completion_ = nullptr;
        g_cancellable_cancel(cancellable_.get());
    }

    // The address is parsed once: the GUri the rule judges is the one the request goes to.
    void send(const std::string& url) {
        g_autoptr(GUri) uri = parseUpdateUri(url);
        const bool allowed =
            uri != nullptr && updates::isAllowedUpdateAddress(url, parsedAddressOf(uri), fetcher_->addresses_);
        message_.reset(allowed ? soup_message_new_from_uri(SOUP_METHOD_GET, uri) : nullptr);
        if (message_ == nullptr) return finish(updates::FetchFailure::refusedAddress, "refused " + url);
        soup_message_add_flags(message_.get(), SOUP_MESSAGE_NO_REDIRECT);
        soup_session_send_async(fetcher_->session_.get(), message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(),
                                &Request::onSent, this);
    }

private:
    static gboolean onDeadline(gpointer data) {
        auto* request = static_cast<Request*>(data);
        request->deadline_ = 0;
        request->timedOut_ = true;
        g_cancellable_cancel(request->cancellable_.get());
        return G_SOURCE_REMOVE;
    }

    static void onSent(GObject* source, GAsyncResult* result, gpointer data) {
        auto* request = static_cast<Request*>(data);
        GError* error = nullptr;
        GInputStream* stream = soup_session_send_finish(SOUP_SESSION(source), result, &error);
        if (stream == nullptr) return request->fail(error);
        request->stream_.reset(stream);
        request->responded();
    }

    static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
        auto* request = static_cast<Request*>(data);
        GError* error = nullptr;
        g_autoptr(GBytes) chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
        if (chunk == nullptr) return request->fail(error);
        request->received(chunk);
    }

    void responded() {
        if (interrupted()) return;
        const guint status = soup_message_get_status(message_.get());
        if (isRedirect(status)) return redirect(status);
        result_.httpStatus = static_cast<int>(status);
        if (status != SOUP_STATUS_OK)
            return finish(updates::FetchFailure::httpStatus, "HTTP " + std::to_string(status));
        // An announced size past the limit ends the fetch at once. One within it reserves nothing:
        // the body grows with what really arrives, so that a server cannot make memory be taken
        // for bytes it never sends.
        SoupMessageHeaders* headers = soup_message_get_response_headers(message_.get());
        if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
            const auto announced = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
            if (announced > limits_.maxBytes)
                return finish(updates::FetchFailure::tooLarge, "announced body too large");
        }
        readMore();
    }

    void redirect(guint status) {
        const char* location =
            soup_message_headers_get_one(soup_message_get_response_headers(message_.get()), "Location");
        if (location == nullptr || ++redirects_ > maxRedirects) {
            // The server answered, wrongly: the network is not to blame.
            result_.httpStatus = static_cast<int>(status);
            return finish(updates::FetchFailure::httpStatus, "bad or endless redirect");
        }
        g_autoptr(GUri) target = g_uri_parse_relative(soup_message_get_uri(message_.get()), location,
                                                      static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
        if (target == nullptr) return finish(updates::FetchFailure::refusedAddress, "unreadable redirect");
        g_autofree char* next = g_uri_to_string(target);
        dropStream();
        cancellable_.reset(g_cancellable_new());
        send(next);
    }

    void readMore() {
        g_input_stream_read_bytes_async(stream_.get(), readChunkSize, G_PRIORITY_DEFAULT, cancellable_.get(),
                                        &Request::onRead, this);
    }

    void received(GBytes* chunk) {
        if (interrupted()) return;
        gsize size = 0;
        const auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk, &size));
        if (size == 0) return finish(std::nullopt, {});
        if (result_.body.size() + size > limits_.maxBytes)
            return finish(updates::FetchFailure::tooLarge, "body too large");
        result_.body.insert(result_.body.end(), data, data + size);
        readMore();
    }

    // Past the deadline the request was cancelled: GLib then speaks of a cancelled operation, which
    // is not what happened.
    void fail(GError* failed) {
        g_autoptr(GError) error = failed;
        const auto failure = timedOut_ ? updates::FetchFailure::timedOut : failureOf(error);
        const std::string detail = timedOut_ ? timedOutDetail() : error->message;
        finish(failure, detail);
    }

    std::string timedOutDetail() const {
        std::ostringstream text;
        text << "timed out after " << limits_.timeoutSeconds << " seconds";
        return text.str();
    }

    // The deadline or the fetcher's end may cut in while an answer is already on its way; then
    // the answer is dropped. True when the request has ended.
    bool interrupted() {
        if (timedOut_) {
            finish(updates::FetchFailure::timedOut, timedOutDetail());
            return true;
        }
        if (fetcher_ == nullptr) {
            finish(updates::FetchFailure::unreachable, "cancelled");
            return true;
        }
        return false;
    }

    // Ends the message's I/O first: closing a body stream that was not read to its end would
    // otherwise read and discard the rest synchronously.
    void dropStream() {
        if (stream_ == nullptr) return;
        g_cancellable_cancel(cancellable_.get());
        stream_.reset();
    }

    // Hands the outcome over, at most once, and frees the request.
    void finish(std::optional<updates::FetchFailure> failure, std::string detail) {
        auto completion = std::move(completion_);
        if (fetcher_ != nullptr) fetcher_->running_.erase(this);
        result_.failure = failure;
        result_.detail = std::move(detail);
        if (failure) result_.body.clear();
        auto result = std::move(result_);
        delete this;
        if (completion) completion(std::move(result));
    }

    UpdateSoupFetcher* fetcher_;
    const updates::FetchLimits limits_;
    std::function<void(updates::FetchResult)> completion_;
    ObjectRef<GCancellable> cancellable_;
    ObjectRef<SoupMessage> message_;
    ObjectRef<GInputStream> stream_;
    guint deadline_ = 0;
    bool timedOut_ = false;
    int redirects_ = 0;
    updates::FetchResult result_;
};

UpdateSoupFetcher::UpdateSoupFetcher(const std::string& userAgent, updates::AddressRule addresses)
    : addresses_(addresses), session_(soup_session_new_with_options("user-agent", userAgent.c_str(), nullptr)) {}

UpdateSoupFetcher::~UpdateSoupFetcher() {
    for (Request* request : std::set<Request*>(running_)) request->detach();
    running_.clear();
    soup_session_abort(session_.get());
}

void UpdateSoupFetcher::fetch(const std::string& url, const updates::FetchLimits& limits,
                              std::function<void(updates::FetchResult)> completion) {
    (new Request(*this, limits, std::move(completion)))->send(url);
}

} // namespace velmo::gtk
