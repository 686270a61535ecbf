#pragma once

#include <memory>
#include <optional>
#include <string>

#include "updates/check_schedule.hpp"
#include "updates/feed.hpp"
#include "updates/update_context.hpp"
#include "updates/update_settings.hpp"

namespace velmo::updates {

enum class CheckOrigin { user, schedule };

// One check at a time: read the feed, check the signature of its manifest, compare the signed
// version with the running one, offer the update, download it, check it against the manifest and
// only then offer to open it. A check the user asked for reports every outcome; a scheduled
// one speaks only when a newer version exists.
class UpdateSession {
public:
    UpdateSession(const UpdateContext& context, const UpdateSettings& settings, CheckRecord& record);
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // While a check runs, another scheduled check is ignored; a user's request makes the running
    // check report its outcome, and says so at once when a download is under way.
    void check(CheckOrigin origin);
    bool isBusy() const { return busy_; }

private:
    struct Pending {
        Version running;
        platform::Bytes publicKey; // empty when the bundle has no usable key
    };

    void feedArrived(const Pending& pending, const FetchResult& result);
    void newerVersionFound(const Pending& pending, const Feed& feed);
    void download(const Feed& feed);
    void packageArrived(const Feed& feed, const FetchResult& result);
    void offerToOpen(const Feed& feed, const std::filesystem::path& package);
    // How the package differs from the one the signed manifest describes (its size, then its
    // SHA-256 digest); none when it is that one.
    std::optional<std::string> mismatchWithManifest(const platform::Bytes& package, const Manifest& manifest) const;

    std::optional<platform::Bytes> publicKey() const;
    void note(const std::string& line) const;
    std::string appName() const;
    // Every path of a check ends in one of these: with an alert, with one only when the user
    // asked, or quietly.
    void finishTelling(const platform::Alert& alert);
    void finishTellingIfAsked(const platform::Alert& alert);
    void finish();

    // Wraps a fetch completion so that it does nothing once this session is gone.
    template <typename Step>
    std::function<void(FetchResult)> guarded(Step step);

    const UpdateContext context_;
    const UpdateSettings& settings_;
    CheckRecord& record_;
    bool busy_ = false;
    bool userAsked_ = false;
    std::optional<Version> downloading_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmo::updates
