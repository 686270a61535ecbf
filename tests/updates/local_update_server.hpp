#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/bytes.hpp"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _GHashTable GHashTable;

namespace velmo::updates::testing {

// An HTTP server in this process on 127.0.0.1 and a port of the system's choosing, run by the
// GLib main loop the code under test uses. Paths answer as they are set up; others get 404.
class LocalUpdateServer {
public:
    // With a certificate the server speaks https only.
    explicit LocalUpdateServer(GTlsCertificate* certificate = nullptr);
    ~LocalUpdateServer();
    LocalUpdateServer(const LocalUpdateServer&) = delete;
    LocalUpdateServer& operator=(const LocalUpdateServer&) = delete;

    std::string url(std::string_view path) const;

    void serve(const std::string& path, const platform::Bytes& body, unsigned status = 200);
    void redirect(const std::string& path, const std::string& location);
    // Takes the request and never answers it.
    void stall(const std::string& path);
    // Answers with a Content-Length of `announced` bytes, sends `first` and then nothing more.
    void announce(const std::string& path, std::uint64_t announced, const platform::Bytes& first);

    int requestsFor(const std::string& path) const;

private:
    struct Route {
        unsigned status = 200;
        platform::Bytes body;
        std::string location;
        bool stalls = false;
        std::uint64_t announced = 0; // a body promised larger than the one sent, when not zero
    };
    static void handle(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query, void* self);

    SoupServer* server_;
    std::string base_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> requests_;
};

// Runs the default GLib main context until the condition holds or the time is up; true when it held.
bool runMainLoopUntil(const std::function<bool()>& condition, double seconds);

} // namespace velmo::updates::testing
