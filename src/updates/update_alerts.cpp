/*
 * Holds the wording of the alerts that update checks and downloads can lead to. Each public
 * function builds one platform::Alert from the application's name and what it needs to quote, and
 * neither shows it nor acts on the answer. Failed checks and failed downloads share
 * transportProblem for their explanation, under different titles. The two alerts that offer a
 * choice also carry the release notes.
 */
#include "updates/update_alerts.hpp"

namespace velmo::updates::update_alerts {
namespace {

// Without a list of buttons the alert's own list stays empty; the message has nothing to choose
// between.
platform::Alert alert(std::string message, std::string information, std::vector<std::string> buttons = {}) {
    return platform::Alert{std::move(message), std::move(information), std::move(buttons), false, {}};
}

// A blank line sets the notes apart from the sentence before them. Empty notes add nothing, so no
// stray gap is left at the end.
std::string withNotes(std::string text, const Feed& feed) {
    if (!feed.releaseNotes.empty()) text += "\n\n" + feed.releaseNotes;
    return text;
}

// Why talking to the update server failed, as a sentence the user can act on.
std::string transportProblem(const std::string& app, const FetchResult& result) {
    // A result without a failure is worded as unreachable, so the alert always has an explanation.
    // The switch has no default, which lets a compiler warn when a new FetchFailure has no
    // sentence here.
    switch (result.failure.value_or(FetchFailure::unreachable)) {
    case FetchFailure::refusedAddress:
        return "The update server sent " + app + " to an address that is not secure, so it stopped.";
    case FetchFailure::unreachable:
        return app + " couldn't reach the update server. Check that you are connected to the internet, then try again.";
    case FetchFailure::insecure:
        return app + " couldn't make a secure connection to the update server.";
    case FetchFailure::timedOut:
        return "The update server took too long to answer. Try again later.";
    case FetchFailure::httpStatus:
        // The status is the one number quoted to the user: 503 reads "(HTTP 503)". It means
        // something for this failure alone, so the other cases leave it out.
        return "The update server answered with an error (HTTP " + std::to_string(result.httpStatus) +
               "). Try again later.";
    case FetchFailure::tooLarge:
        return "The update server sent far more data than expected, so " + app + " stopped.";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that
    // path.
    return {};
}

} // namespace

// For a copy without any update address. One that has an address which isn't https gets
// insecureFeedAddress instead.
platform::Alert updatesOff(const std::string& app) {
    return alert("Updates are off", "This copy of " + app + " has no update address, so it can't check for updates.");
}

// Without a running version there is nothing to hold the feed's version against, so neither "up to
// date" nor "available" could be claimed.
platform::Alert unknownRunningVersion(const std::string& app) {
    return alert("Can't check for updates",
                 app + " can't tell which version it is, so it can't compare it with the newest one.");
}

platform::Alert insecureFeedAddress(const std::string& app) {
    return alert("Can't check for updates",
                 "The update address of this copy of " + app + " is not a secure (https) address, so it isn't used.");
}

// The title speaks of the check; downloadFailed gives the same reasons under a title about the
// download.
platform::Alert checkFailed(const std::string& app, const FetchResult& result) {
    return alert("Can't check for updates", transportProblem(app, result));
}

// Takes no Feed, since a feed that could not be read leaves nothing to quote.
platform::Alert damagedFeed(const std::string& app) {
    return alert("Can't check for updates",
                 "The update information " + app + " received is damaged or incomplete. Try again later.");
}

// The version the feed claims is not shown, because without a valid signature that claim proves
// nothing.
platform::Alert forgedFeed(const std::string& app) {
    return alert("Can't check for updates", "The update information " + app +
                                                " received isn't signed with the key of this copy of " + app +
                                                ", so it was ignored.");
}

// Quotes the running version, not the feed's.
platform::Alert upToDate(const std::string& app, const Version& running) {
    return alert("You're up to date", app + " " + running.text() + " is the newest version.");
}

platform::Alert updateAvailable(const std::string& app, const Feed& feed, const Version& running) {
    return alert(
        "A new version of " + app + " is available",
        withNotes(app + " " + feed.manifest.version.text() + " is available. You have " + running.text() + ".", feed),
        {"Download", "Later"});
}

// Shares its title with updateAvailable but has no Download button, as the text tells the user to
// get the package elsewhere.
platform::Alert cannotVerify(const std::string& app, const Feed& feed) {
    return alert("A new version of " + app + " is available",
                 app + " " + feed.manifest.version.text() +
                     " is available, but this copy has no key to check that the download is genuine, so it won't "
                     "download it. Get the new version from the place you got " +
                     app + " from.");
}

// Needs just the version, so it can be built without the whole Feed.
platform::Alert downloadUnderWay(const std::string& app, const Version& version) {
    return alert("Downloading the update",
                 app + " " + version.text() + " is being downloaded. " + app + " will tell you when it's ready.");
}

platform::Alert downloadFailed(const std::string& app, const FetchResult& result) {
    return alert("The update couldn't be downloaded", transportProblem(app, result));
}

// The text says the download was deleted, so it fits only where the package has not been kept.
platform::Alert verificationFailed(const std::string& app, const Feed& feed) {
    return alert("The update failed its safety check",
                 "The download of " + app + " " + feed.manifest.version.text() +
                     " doesn't match what the update server promised, so it may be damaged or tampered with. " + app +
                     " deleted it and won't install it.");
}

// Differs from downloadFailed in that the bytes did arrive; the advice is therefore about disk
// space, not the network.
platform::Alert saveFailed(const std::string& app, const Feed& feed) {
    return alert("The update couldn't be saved",
                 app + " downloaded version " + feed.manifest.version.text() +
                     " but couldn't save it. Check that your disk has free space, then try again.");
}

// The text states that the safety check passed, so this alert belongs after verification and
// saving, never before.
platform::Alert readyToInstall(const std::string& app, const Feed& feed) {
    return alert(app + " " + feed.manifest.version.text() + " is ready to install",
                 withNotes("The download passed its safety check. Open it in your system's installer to update.", feed),
                 {"Open Installer", "Later"});
}

// Speaks of the package alone and makes no claim about whether it is still stored.
platform::Alert openFailed(const std::string& app, const Feed& feed) {
    return alert("The installer couldn't be opened",
                 "No installer on this system opened the " + app + " " + feed.manifest.version.text() + " package.");
}

} // namespace velmo::updates::update_alerts
