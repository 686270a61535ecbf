/*
 * Answers HTTP requests from a table of routes that the test fills in by path. Nothing runs on a
 * thread of its own: requests are handled only while the test turns the default GLib main context,
 * usually through runMainLoopUntil. The handler counts each request, looks up its route and then
 * stalls, redirects, sends a short body or sends a full one. Setting a path again replaces its
 * route but keeps its count.
 */
#include "local_update_server.hpp"

#include <libsoup/soup.h>

#include <chrono>
#include <stdexcept>

namespace velmo::updates::testing {

LocalUpdateServer::LocalUpdateServer(GTlsCertificate* certificate)
    : server_(certificate != nullptr ? soup_server_new("tls-certificate", certificate, nullptr)
                                     : soup_server_new(nullptr, nullptr)) {
    // The null path makes this the handler for all paths. It receives this object's address, so
    // the object must stay where it is while the server runs.
    soup_server_add_handler(server_, nullptr, &LocalUpdateServer::handle, this, nullptr);
    GError* error = nullptr;
    const auto options = static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY |
                                                              (certificate != nullptr ? SOUP_SERVER_LISTEN_HTTPS : 0));
    // Port 0 lets the system choose a free port, so the real address can only be read back after
    // listening has begun.
    if (!soup_server_listen_local(server_, 0, options, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot listen on loopback: " + message);
    }
    GSList* uris = soup_server_get_uris(server_);
    char* text = g_uri_to_string(static_cast<GUri*>(uris->data));
    base_ = text;
    g_free(text);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // The address ends in a slash and the paths passed to url() begin with one, so one of the two
    // has to go.
    if (!base_.empty() && base_.back() == '/') base_.pop_back();
}

LocalUpdateServer::~LocalUpdateServer() {
    // Disconnecting closes the sockets even if something else still holds a reference to the
    // server, so no request reaches the handler after the maps are gone.
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

std::string LocalUpdateServer::url(std::string_view path) const { return base_ + std::string(path); }

void LocalUpdateServer::serve(const std::string& path, const platform::Bytes& body, unsigned status) {
    routes_[path] = Route{status, body, {}, false};
}

void LocalUpdateServer::redirect(const std::string& path, const std::string& location) {
    routes_[path] = Route{SOUP_STATUS_FOUND, {}, location, false};
}

void LocalUpdateServer::stall(const std::string& path) { routes_[path] = Route{0, {}, {}, true}; }

void LocalUpdateServer::announce(const std::string& path, std::uint64_t announced, const platform::Bytes& first) {
    routes_[path] = Route{SOUP_STATUS_OK, first, {}, false, announced};
}

int LocalUpdateServer::requestsFor(const std::string& path) const {
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void LocalUpdateServer::handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, void* self) {
    auto& server = *static_cast<LocalUpdateServer*>(self);
    // Counted before the lookup, so requests that end in 404 or stall are included in
    // requestsFor().
    ++server.requests_[path];
    const auto found = server.routes_.find(path);
    if (found == server.routes_.end()) return soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
    const Route& route = found->second;
    // Nothing resumes a paused message, so the client waits until it gives up. The route's status
    // of 0 is not sent.
    if (route.stalls) return soup_server_message_pause(message);
    if (!route.location.empty()) return soup_server_message_set_redirect(message, route.status, route.location.c_str());
    soup_server_message_set_status(message, route.status, nullptr);
    if (route.announced != 0) {
        // The headers and the first bytes go out; the body is never completed.
        SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
        // The length must be set by hand, as it is meant to differ from the bytes appended below.
        // An announced length of 0 does not come here and gives an ordinary answer.
        soup_message_headers_set_content_length(headers, static_cast<goffset>(route.announced));
        soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY, route.body.data(),
                                 route.body.size());
        return;
    }
    soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY,
                                     reinterpret_cast<const char*>(route.body.data()), route.body.size());
}

bool runMainLoopUntil(const std::function<bool()>& condition, double seconds) {
    // Uses the steady clock so that a change of system time cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The iteration does not block, which keeps the deadline in force when no event comes. The
        // pause of one millisecond is taken only when there was nothing to dispatch.
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
    return true;
}

} // namespace velmo::updates::testing
