#pragma once

#include <functional>
#include <string_view>

#include "platform/alert.hpp"
#include "platform/bundle.hpp"
#include "platform/clock.hpp"
#include "platform/run_loop.hpp"
#include "platform/user_defaults.hpp"
#include "updates/address_policy.hpp"
#include "updates/services.hpp"

namespace velmo::updates {

inline constexpr std::string_view feedUrlKey = "UpdateFeedURL";
inline constexpr std::string_view publicKeyKey = "UpdatePublicKey";

// How long the network may take and how often the schedule looks. Tests shorten them.
struct UpdateTimings {
    double feedTimeoutSeconds = 30;
    double packageTimeoutSeconds = 15 * 60;
    // The first automatic check waits this long after start-up, so that it never slows the launch.
    double firstCheckDelaySeconds = 5;
    double recheckIntervalSeconds = 60 * 60;
};

// Writes one line to the application's log: why a check or a download came to nothing, which a
// scheduled check never tells the user.
using UpdateLog = std::function<void(std::string_view line)>;

// What the update logic works with: the platform's ports and the update services behind them.
struct UpdateContext {
    platform::Bundle& bundle;
    platform::UserDefaults& defaults;
    platform::AlertPresenter& alerts;
    platform::RunLoop& runLoop;
    platform::Clock& clock;
    HttpFetcher& fetcher;
    UpdateVerifier& verifier;
    PackageStore& store;
    PackageOpener& opener;
    const JsonReader& json;
    UpdateTimings timings;
    AddressPolicy addresses;
    UpdateLog log;
};

} // namespace velmo::updates
