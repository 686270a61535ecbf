#pragma once

#include <set>
#include <string>

#include "platform/gtk/runtime/glib_owner.hpp"
#include "updates/address_policy.hpp"
#include "updates/services.hpp"

typedef struct _SoupSession SoupSession;

namespace velmo::gtk {

// Fetches update feeds and packages with libsoup on the GLib main loop. Redirects are followed by
// hand, at most five, and every address on the way must pass the update address rule before any
// request goes out; certificates are checked by GLib's TLS backend and never overridden.
class UpdateSoupFetcher final : public updates::HttpFetcher {
public:
    UpdateSoupFetcher(const std::string& userAgent, updates::AddressRule addresses);
    // Requests still running are cancelled; their completions never run.
    ~UpdateSoupFetcher() override;
    UpdateSoupFetcher(const UpdateSoupFetcher&) = delete;
    UpdateSoupFetcher& operator=(const UpdateSoupFetcher&) = delete;

    void fetch(const std::string& url, const updates::FetchLimits& limits,
               std::function<void(updates::FetchResult)> completion) override;

private:
    class Request;

    const updates::AddressRule addresses_;
    ObjectRef<SoupSession> session_;
    std::set<Request*> running_;
};

} // namespace velmo::gtk
