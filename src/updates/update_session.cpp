/*
 * Runs an update check as a chain of steps on one object: check asks for the feed, feedArrived
 * judges it, newerVersionFound asks the user or goes straight on, download fetches the package,
 * packageArrived checks and stores it, and offerToOpen hands it over. Two of the links are fetch
 * callbacks, so what a later step needs travels as copies of Pending and Feed. The flags busy_,
 * userAsked_ and downloading_ describe the running check. They are cleared together in finish, and
 * a path that returned without reaching it would block later checks.
 */
#include "updates/update_session.hpp"

#include "updates/encoding.hpp"
#include "updates/update_alerts.hpp"

namespace velmo::updates {

UpdateSession::UpdateSession(const UpdateContext& context, const UpdateSettings& settings, CheckRecord& record)
    : context_(context), settings_(settings), record_(record) {}

// The callback holds a weak pointer to alive_, which dies with the session. The steps capture
// `this`, so an answer that arrives later must find the lock empty and not run the step.
template <typename Step>
std::function<void(FetchResult)> UpdateSession::guarded(Step step) {
    return [alive = std::weak_ptr<bool>(alive_), step = std::move(step)](FetchResult result) {
        if (alive.lock()) step(result);
    };
}

void UpdateSession::check(CheckOrigin origin) {
    if (busy_) {
        if (origin != CheckOrigin::user) return;
        // The flag is read when the running check ends, so a scheduled check that fails after this
        // click still shows its alert.
        userAsked_ = true;
        // A download can take minutes; the user should not wonder whether the click did anything.
        if (downloading_) context_.alerts.runModal(update_alerts::downloadUnderWay(appName(), *downloading_));
        return;
    }
    // The flag stays set while an alert is up, because finish runs only after runModal has
    // returned.
    busy_ = true;
    userAsked_ = origin == CheckOrigin::user;

    const auto feedUrl = platform::textValue(context_.bundle.objectForInfoDictionaryKey(feedUrlKey));
    if (!feedUrl || feedUrl->empty()) return finishTellingIfAsked(update_alerts::updatesOff(appName()));
    if (!isAllowedUpdateAddress(*feedUrl, context_.addresses)) {
        note("update check refused: the feed address in Info.ini is not one the update rules allow");
        return finishTellingIfAsked(update_alerts::insecureFeedAddress(appName()));
    }
    // A missing version becomes empty text, which Version::parse refuses, so absent and malformed
    // versions take the same way out.
    const auto runningText = context_.bundle.version().value_or("");
    const auto running = Version::parse(runningText);
    if (!running) {
        note("update check refused: the running version \"" + runningText + "\" cannot be compared");
        return finishTellingIfAsked(update_alerts::unknownRunningVersion(appName()));
    }

    // An unusable key travels as empty bytes, the form in which feedArrived recognises that there
    // is no key.
    const Pending pending{*running, publicKey().value_or(platform::Bytes{})};
    context_.fetcher.fetch(*feedUrl, FetchLimits{context_.timings.feedTimeoutSeconds, maxFeedSize},
                           guarded([this, pending](const FetchResult& result) { feedArrived(pending, result); }));
}

void UpdateSession::feedArrived(const Pending& pending, const FetchResult& result) {
    if (result.failure) {
        note("update check failed: " + result.detail);
        return finishTellingIfAsked(update_alerts::checkFailed(appName(), result));
    }
    const auto reading = readFeed(platform::textOf(result.body), context_.json, context_.addresses);
    if (!reading.feed) {
        note("update feed refused: " + reading.problem);
        return finishTellingIfAsked(update_alerts::damagedFeed(appName()));
    }
    const Feed& feed = *reading.feed;

    // The signature covers the manifest's text and is checked before any decision rests on the
    // version, size or digest in it.
    if (!pending.publicKey.empty() &&
        !context_.verifier.isSignedBy(feed.manifestText, feed.signature, pending.publicKey)) {
        note("update feed refused: its manifest is not signed with the application's key");
        return finishTellingIfAsked(update_alerts::forgedFeed(appName()));
    }
    // Only a feed read whole, and genuine where a key can tell, counts as a check: after a failure
    // the next hourly look tries again.
    record_.recordCheck(context_.clock.now());
    // The signed version decides: an older or equal release is never offered, whatever else the
    // feed says.
    if (feed.manifest.version <= pending.running) {
        return finishTellingIfAsked(update_alerts::upToDate(appName(), pending.running));
    }
    // Without a key the feed's word is all there is: it is passed on to a user who asked, never as
    // a daily alert, and nothing is downloaded.
    if (pending.publicKey.empty()) {
        note("update not downloaded: Info.ini has no usable signing key to check it with");
        return finishTellingIfAsked(update_alerts::cannotVerify(appName(), feed));
    }
    newerVersionFound(pending, feed);
}

void UpdateSession::newerVersionFound(const Pending& pending, const Feed& feed) {
    // A click during the feed fetch has set userAsked_ by now, and then the user is asked even if
    // automatic downloads are on.
    if (!userAsked_ && settings_.automaticallyDownloadsUpdates()) return download(feed);

    const auto outcome = context_.alerts.runModal(update_alerts::updateAvailable(appName(), feed, pending.running));
    if (outcome.response != update_alerts::downloadResponse) return finish();
    // Having agreed, the user now waits for a result, so a failed download is reported even if the
    // schedule started the check.
    userAsked_ = true;
    download(feed);
}

void UpdateSession::download(const Feed& feed) {
    downloading_ = feed.manifest.version;
    // The signed size is the limit: a server that sends more is cut off at once.
    context_.fetcher.fetch(feed.packageUrl, FetchLimits{context_.timings.packageTimeoutSeconds, feed.manifest.size},
                           guarded([this, feed](const FetchResult& result) { packageArrived(feed, result); }));
}

void UpdateSession::packageArrived(const Feed& feed, const FetchResult& result) {
    // Cleared before any alert below, so that a click from here on is not told that a download is
    // still under way.
    downloading_.reset();
    if (result.failure) {
        note("update download failed: " + result.detail);
        return finishTellingIfAsked(update_alerts::downloadFailed(appName(), result));
    }

    // The bytes are checked before they reach the disk; a stored copy under the same name, left by
    // an earlier attempt, goes too, so that nothing unverified is ever offered.
    if (const auto mismatch = mismatchWithManifest(result.body, feed.manifest)) {
        note("update package refused: " + *mismatch);
        context_.store.remove(feed.packageFileName);
        return finishTelling(update_alerts::verificationFailed(appName(), feed));
    }
    const auto stored = context_.store.save(feed.packageFileName, result.body);
    if (!stored) {
        note("update package not kept: it could not be saved in the cache folder");
        return finishTelling(update_alerts::saveFailed(appName(), feed));
    }
    offerToOpen(feed, *stored);
}

// The fetch limit only caps the size, so a short body can still get here: 900 bytes against a
// signed 1000 is reported by size, and the digest is not computed.
std::optional<std::string> UpdateSession::mismatchWithManifest(const platform::Bytes& package,
                                                               const Manifest& manifest) const {
    if (package.size() != manifest.size) {
        return std::to_string(package.size()) + " bytes where the signed manifest says " +
               std::to_string(manifest.size);
    }
    if (context_.verifier.sha256Of(package) != manifest.sha256)
        return "its SHA-256 digest is not the one the signed manifest names";
    return std::nullopt;
}

void UpdateSession::offerToOpen(const Feed& feed, const std::filesystem::path& package) {
    const auto outcome = context_.alerts.runModal(update_alerts::readyToInstall(appName(), feed));
    // The opener is tried only after the user agreed. Declining ends the check quietly and leaves
    // the stored package in place.
    if (outcome.response == update_alerts::openResponse && !context_.opener.open(package)) {
        note("update package not opened: no installer opened it");
        return finishTelling(update_alerts::openFailed(appName(), feed));
    }
    finish();
}

// Gives none when the entry is absent, is not valid Base64 or decodes to the wrong length, so
// callers see a key of the right size or no key.
std::optional<platform::Bytes> UpdateSession::publicKey() const {
    const auto text = platform::textValue(context_.bundle.objectForInfoDictionaryKey(publicKeyKey));
    if (!text) return std::nullopt;
    auto key = decodeBase64(*text);
    if (!key || key->size() != ed25519PublicKeySize) return std::nullopt;
    return key;
}

void UpdateSession::note(const std::string& line) const {
    // The log may be left unset, and calling an empty std::function would throw.
    if (context_.log) context_.log(line);
}

std::string UpdateSession::appName() const { return platform::displayName(context_.bundle); }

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
