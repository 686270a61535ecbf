#include "updates/update_session.hpp"

#include "updates/address_policy.hpp"
#include "updates/encoding.hpp"
#include "updates/update_alerts.hpp"

namespace velmo::updates {

UpdateSession::UpdateSession(const UpdateContext& context, const UpdateSettings& settings, CheckRecord& record)
    : context_(context), settings_(settings), record_(record) {}

template <typename Step>
std::function<void(FetchResult)> UpdateSession::guarded(Step step) {
    return [alive = std::weak_ptr<bool>(alive_), step = std::move(step)](FetchResult result) {
        if (alive.lock()) step(result);
    };
}

void UpdateSession::check(CheckOrigin origin) {
    if (busy_) {
        if (origin != CheckOrigin::user) return;
        userAsked_ = true;
        // A download can take minutes; the user should not wonder whether the click did anything.
        if (downloading_) context_.alerts.runModal(update_alerts::downloadUnderWay(appName(), *downloading_));
        return;
    }
    busy_ = true;
    userAsked_ = origin == CheckOrigin::user;

    const auto feedUrl = platform::textValue(context_.bundle.objectForInfoDictionaryKey(feedUrlKey));
    if (!feedUrl || feedUrl->empty()) return finishTellingIfAsked(update_alerts::updatesOff(appName()));
    if (!isAllowedUpdateAddress(*feedUrl)) return finishTellingIfAsked(update_alerts::insecureFeedAddress(appName()));
    const auto running = Version::parse(
        platform::textValue(context_.bundle.objectForInfoDictionaryKey(platform::shortVersionKey)).value_or(""));
    if (!running) return finishTellingIfAsked(update_alerts::unknownRunningVersion(appName()));

    const Pending pending{*running, publicKey().value_or(platform::Bytes{})};
    context_.fetcher.fetch(*feedUrl, FetchLimits{context_.timings.feedTimeoutSeconds, maxFeedSize},
                           guarded([this, pending](const FetchResult& result) { feedArrived(pending, result); }));
}

void UpdateSession::feedArrived(const Pending& pending, const FetchResult& result) {
    if (result.failure) return finishTellingIfAsked(update_alerts::checkFailed(appName(), result));
    const auto reading = readFeed(platform::textOf(result.body));
    if (!reading.feed) return finishTellingIfAsked(update_alerts::damagedFeed(appName()));

    // Only a feed that was read counts as a check: after a failure the next hourly look tries again.
    record_.recordCheck(context_.clock.now());
    if (reading.feed->version <= pending.running) {
        return finishTellingIfAsked(update_alerts::upToDate(appName(), pending.running));
    }
    newerVersionFound(pending, *reading.feed);
}

void UpdateSession::newerVersionFound(const Pending& pending, const Feed& feed) {
    if (pending.publicKey.empty()) return finishTelling(update_alerts::cannotVerify(appName(), feed));
    if (!userAsked_ && settings_.automaticallyDownloadsUpdates()) return download(pending, feed);

    const auto outcome = context_.alerts.runModal(update_alerts::updateAvailable(appName(), feed, pending.running));
    if (outcome.response != update_alerts::downloadResponse) return finish();
    userAsked_ = true;
    download(pending, feed);
}

void UpdateSession::download(const Pending& pending, const Feed& feed) {
    downloading_ = feed.version;
    context_.fetcher.fetch(
        feed.packageUrl, FetchLimits{context_.timings.packageTimeoutSeconds, maxPackageSize},
        guarded([this, pending, feed](const FetchResult& result) { packageArrived(pending, feed, result); }));
}

void UpdateSession::packageArrived(const Pending& pending, const Feed& feed, const FetchResult& result) {
    downloading_.reset();
    if (result.failure) return finishTellingIfAsked(update_alerts::downloadFailed(appName(), result));

    // The bytes are checked before they reach the disk; a stored copy under the same name, left by
    // an earlier attempt, goes too, so that nothing unverified is ever offered.
    const auto verdict = context_.verifier.verify(result.body, feed.sha256, feed.signature, pending.publicKey);
    if (verdict != Verification::valid) {
        context_.store.remove(feed.packageFileName);
        return finishTelling(update_alerts::verificationFailed(appName(), feed));
    }
    const auto stored = context_.store.save(feed.packageFileName, result.body);
    if (!stored) return finishTelling(update_alerts::saveFailed(appName(), feed));
    offerToOpen(feed, *stored);
}

void UpdateSession::offerToOpen(const Feed& feed, const std::filesystem::path& package) {
    const auto outcome = context_.alerts.runModal(update_alerts::readyToInstall(appName(), feed));
    if (outcome.response == update_alerts::openResponse && !context_.opener.open(package)) {
        return finishTelling(update_alerts::openFailed(appName(), feed));
    }
    finish();
}

std::optional<platform::Bytes> UpdateSession::publicKey() const {
    const auto text = platform::textValue(context_.bundle.objectForInfoDictionaryKey(publicKeyKey));
    if (!text) return std::nullopt;
    auto key = decodeBase64(*text);
    if (!key || key->size() != ed25519PublicKeySize) return std::nullopt;
    return key;
}

std::string UpdateSession::appName() const {
    return platform::textValue(context_.bundle.objectForInfoDictionaryKey(platform::displayNameKey))
        .value_or("The application");
}

void UpdateSession::finishTelling(const platform::Alert& alert) {
    context_.alerts.runModal(alert);
    finish();
}

void UpdateSession::finishTellingIfAsked(const platform::Alert& alert) {
    if (userAsked_) context_.alerts.runModal(alert);
    finish();
}

void UpdateSession::finish() {
    busy_ = false;
    userAsked_ = false;
    downloading_.reset();
}

} // namespace velmo::updates
