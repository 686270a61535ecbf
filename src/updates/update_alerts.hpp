/*
 * Declares the alert builders for the situations an update check can meet, and the responses that
 * mean the user agreed. The builders take the display name first and, where one is needed, the
 * feed, a version or the failed fetch. They only hand back a platform::Alert: UpdateSession picks
 * the builder, runs the alert modally and compares the response.
 */
#pragma once

#include <string>

#include "platform/alert.hpp"
#include "updates/feed.hpp"
#include "updates/services.hpp"
#include "updates/version.hpp"

namespace velmo::updates {

// The texts the user reads about updates, in plain words. `app` is the application's display name.
namespace update_alerts {

// Both constants hold the same value, so a response has meaning only together with the alert it
// answers.
inline constexpr std::int64_t downloadResponse = platform::alertFirstButtonReturn;
inline constexpr std::int64_t openResponse = platform::alertFirstButtonReturn;

platform::Alert updatesOff(const std::string& app);
platform::Alert unknownRunningVersion(const std::string& app);
platform::Alert insecureFeedAddress(const std::string& app);
platform::Alert checkFailed(const std::string& app, const FetchResult& result);
platform::Alert damagedFeed(const std::string& app);
platform::Alert forgedFeed(const std::string& app);
platform::Alert upToDate(const std::string& app, const Version& running);
platform::Alert updateAvailable(const std::string& app, const Feed& feed, const Version& running);
platform::Alert cannotVerify(const std::string& app, const Feed& feed);
platform::Alert downloadUnderWay(const std::string& app, const Version& version);
platform::Alert downloadFailed(const std::string& app, const FetchResult& result);
platform::Alert verificationFailed(const std::string& app, const Feed& feed);
platform::Alert saveFailed(const std::string& app, const Feed& feed);
platform::Alert readyToInstall(const std::string& app, const Feed& feed);
platform::Alert openFailed(const std::string& app, const Feed& feed);

} // namespace update_alerts
} // namespace velmo::updates
