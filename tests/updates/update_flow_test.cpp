/*
 * Runs the updater's path from feed check to opened package against scripted fakes for the
 * network, signature check, storage and clock; the JSON reader and the address parser are the real
 * ones. A test scripts the answers first, then either asks for a check or advances the fake run
 * loop until a scheduled one comes due. It then compares the alerts shown, the requests made, the
 * files stored or the lines logged. Controllers made in one test share one context and its stored
 * settings, so making a second one stands for a restart of the application.
 */
#include <gtest/gtest.h>

#include "fake/fake_platform.hpp"
#include "feed_json.hpp"
#include "platform/gtk/updates/guri_address_parser.hpp"
#include "platform/gtk/updates/json_glib_reader.hpp"
#include "service_fakes.hpp"
#include "updates/check_schedule.hpp"
#include "updates/standard_updater_controller.hpp"

namespace velmo::updates {
namespace {

using platform::bytesOf;
using testing::FeedFields;

// In seconds, the unit in which the fake run loop is advanced.
constexpr double hour = 3600;
// 32 zero bytes, the shape of an Ed25519 public key.
const std::string publicKey = std::string(43, 'A') + "=";

// Starts each test with a bundle that already holds a usable feed address and key, so a test
// states only what it changes. GoogleTest builds a new fixture per test, but a loop inside a test
// has to reset the fakes itself.
class UpdateFlowTest : public ::testing::Test {
protected:
    UpdateFlowTest() {
        fake.bundle.info[std::string(feedUrlKey)] = feedUrl;
        fake.bundle.info[std::string(publicKeyKey)] = publicKey;
    }

    // A test that writes makeController()->checkForUpdates() destroys the controller at the end of
    // that statement. The whole flow therefore has to finish inside the call, which works because
    // scripted results and queued alert answers are given at once; an answer that comes later is
    // ignored.
    std::unique_ptr<platform::UpdaterController> makeController(bool started = true) {
        return std::make_unique<StandardUpdaterController>(context, started);
    }

    // The empty braces mean no failure and no detail text. A request to an address without an
    // entry in results is not answered: it stays in fetcher.waiting until the test calls answer().
    void serveFeed(const FeedFields& fields = {}) {
        fetcher.results[feedUrl] = FetchResult{{}, 200, bytesOf(fields.json()), {}};
    }
    void servePackage() { fetcher.results[packageUrl] = FetchResult{{}, 200, package, {}}; }
    // Answers are used up in the order the alerts appear, so they have to be queued before the
    // call that shows the alerts.
    void answerAlert(std::int64_t response) { fake.alerts.answerNext(platform::AlertOutcome{response, false}); }

    std::vector<std::string> alertTitles() const {
        std::vector<std::string> titles;
        for (const auto& alert : fake.alerts.shown) titles.push_back(alert.messageText);
        return titles;
    }
    // Counts from the start of the test or the last clear of fetcher.requests, so several checks
    // in one test add up.
    std::size_t requestsTo(const std::string& url) const {
        return std::count_if(fetcher.requests.begin(), fetcher.requests.end(),
                             [&url](const auto& request) { return request.url == url; });
    }

    fake::FakePlatform fake;
    testing::ScriptedFetcher fetcher;
    testing::ScriptedVerifier verifier;
    testing::MemoryStore store;
    testing::RecordingOpener opener;
    std::vector<std::string> logged;
    const gtk::JsonGlibReader json;
    const gtk::GUriAddressParser addressParser;
    // Members are initialised in declaration order, so the fakes, the readers and the log stand
    // above the context that is built from them. The default address rule applies here, which
    // refuses plain http.
    UpdateContext context{fake.bundle,
                          fake.userDefaults,
                          fake.alerts,
                          fake.runLoop,
                          fake.clock,
                          fetcher,
                          verifier,
                          store,
                          opener,
                          json,
                          UpdateTimings{},
                          AddressPolicy{addressParser, AddressRule{}},
                          [this](std::string_view line) { logged.emplace_back(line); }};
    // Initialised after the context but before the constructor's body, which is the first code to
    // read it.
    const std::string feedUrl = "https://updates.example.org/velmo/feed.json";
    // The address that a default feed names for its package, so servePackage() answers the request
    // that choosing Download leads to.
    const std::string packageUrl = *FeedFields{}.packageUrl;
    // As long as the manifest's size, 19 bytes.
    const platform::Bytes package = bytesOf("the package's bytes");
};

// download and openInstaller have the same value because both are the first button of their alert;
// the two names tell which alert an answer is meant for.
constexpr auto download = platform::alertFirstButtonReturn;
constexpr auto later = platform::alertSecondButtonReturn;
constexpr auto openInstaller = platform::alertFirstButtonReturn;

// A missing feed address means that updates are switched off and gets its own title, unlike an
// address that is present but refused, which counts as a check that could not be made.
TEST_F(UpdateFlowTest, WithoutAFeedAddressTheCheckSaysUpdatesAreOff) {
    fake.bundle.info.erase(std::string(feedUrlKey));
    makeController()->checkForUpdates();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Updates are off"});
    EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(UpdateFlowTest, AFeedAddressThatIsNotHttpsIsNeverFetched) {
    fake.bundle.info[std::string(feedUrlKey)] = std::string("http://updates.example.org/feed.json");
    makeController()->checkForUpdates();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Can't check for updates"});
    EXPECT_NE(fake.alerts.shown[0].informativeText.find("not a secure (https) address"), std::string::npos);
    EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(UpdateFlowTest, AnUnreadableRunningVersionIsReportedBeforeAnythingIsFetched) {
    // This text cannot be ordered against a feed's version, so no release could be judged newer
    // and the check stops before its request.
    fake.bundle.shortVersion = "dev build";
    makeController()->checkForUpdates();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Can't check for updates"});
    EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(UpdateFlowTest, TheSameOrAnOlderVersionIsUpToDateAndCountsAsTheDaysCheck) {
    // The fake bundle runs 0.1.0. The shorter "0.1" must not rank above it although it is written
    // differently, and 0.0.9 is older, so all three end the same way.
    for (const char* version : {"0.1.0", "0.1", "0.0.9"}) {
        fake.alerts.shown.clear();
        FeedFields fields;
        fields.release.version = version;
        serveFeed(fields);
        makeController()->checkForUpdates();
        ASSERT_EQ(alertTitles(), std::vector<std::string>{"You're up to date"}) << version;
        EXPECT_EQ(fake.alerts.shown[0].informativeText, "Velmo 0.1.0 is the newest version.");
        // The record holds whole seconds, so the clock's time is cut to seconds before the two are
        // compared. The second and third rounds run although a check was just recorded: the daily
        // limit does not hold back a check that the user asks for.
        EXPECT_EQ(CheckRecord(fake.userDefaults).lastCheck(),
                  std::chrono::time_point_cast<std::chrono::seconds>(fake.clock.now()));
    }
    // A feed is held to a fixed ceiling, whereas a package is held to the size that its manifest
    // names.
    EXPECT_EQ(fetcher.requests.back().limits.timeoutSeconds, 30);
    EXPECT_EQ(fetcher.requests.back().limits.maxBytes, maxFeedSize);
}

TEST_F(UpdateFlowTest, ABundleWithoutANameIsStillNamedInTheAlerts) {
    // Without a display name the alerts have to fall back on a name of the updater's own.
    fake.bundle.displayName = std::nullopt;
    serveFeed();
    answerAlert(later);
    makeController()->checkForUpdates();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"A new version of Velmo is available"});
}

TEST_F(UpdateFlowTest, ANewerVersionIsOfferedWithItsNotesAndLaterDownloadsNothing) {
    // 0.10.0 is newer than 0.9.1 only when the parts are compared as numbers, 10 against 9;
    // compared as text, "0.1" would sort before "0.9".
    fake.bundle.shortVersion = "0.9.1";
    FeedFields fields;
    fields.release.version = "0.10.0";
    serveFeed(fields);
    answerAlert(later);
    makeController()->checkForUpdates();

    ASSERT_EQ(fake.alerts.shown.size(), 1u);
    const auto& offer = fake.alerts.shown[0];
    EXPECT_EQ(offer.messageText, "A new version of Velmo is available");
    EXPECT_EQ(offer.informativeText, "Velmo 0.10.0 is available. You have 0.9.1.\n\nSmoother water.");
    EXPECT_EQ(offer.buttons, (std::vector<std::string>{"Download", "Later"}));
    // The one request is for the feed; Later must not lead to a second one for the package.
    EXPECT_EQ(fetcher.requests.size(), 1u);
    EXPECT_TRUE(store.files.empty());
}

TEST_F(UpdateFlowTest, DownloadVerifiesStoresAndOnlyThenOffersToOpen) {
    serveFeed();
    servePackage();
    // The first answer goes to the offer, the second to the alert that appears once the package
    // has been checked and stored.
    answerAlert(download);
    answerAlert(openInstaller);
    makeController()->checkForUpdates();

    EXPECT_EQ(alertTitles(),
              (std::vector<std::string>{"A new version of Velmo is available", "Velmo 0.2.0 is ready to install"}));
    ASSERT_EQ(requestsTo(packageUrl), 1u);
    EXPECT_EQ(fetcher.requests.back().limits.maxBytes, package.size()) << "no more than the signed size";
    // The signature covers the manifest's exact text, so the verifier has to receive those
    // characters unchanged, together with the key decoded from base64 to its 32 raw bytes.
    EXPECT_EQ(verifier.signedMessages, std::vector<std::string>{FeedFields{}.manifestText()});
    EXPECT_EQ(verifier.keys, std::vector<platform::Bytes>{platform::Bytes(32, 0)});
    EXPECT_EQ(verifier.digested, std::vector<platform::Bytes>{package});
    EXPECT_EQ(store.files.at("update-0.2.0.deb"), package);
    EXPECT_EQ(opener.opened, std::vector<std::filesystem::path>{"/cache/update-0.2.0.deb"});
}

TEST_F(UpdateFlowTest, AReadyPackageIsKeptButNotOpenedWhenTheUserWaits) {
    serveFeed();
    servePackage();
    answerAlert(download);
    // Later at the second alert only puts off the opening; the checked file stays in the store.
    answerAlert(later);
    makeController()->checkForUpdates();
    EXPECT_EQ(store.files.count("update-0.2.0.deb"), 1u);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(UpdateFlowTest, APackageThatIsNotTheSignedOneIsDeletedReportedAndNeverOpened) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case spoils one property and leaves the other right: a wrong digest for the full 19
    // bytes, then 18 bytes with the digest that is accepted elsewhere.
    const Case cases[] = {
        {"another digest", [&] { verifier.digest = platform::Bytes(32, 7); }},
        {"fewer bytes", [&] { fetcher.results[packageUrl].body.pop_back(); }},
    };
    for (const auto& [name, arrange] : cases) {
        fake.alerts.shown.clear();
        // A file already stored under the same name has to go as well, so that after a refusal
        // nothing is left there that could be taken for the checked package.
        store.files["update-0.2.0.deb"] = bytesOf("left by an earlier attempt");
        verifier.digest = platform::Bytes(32, 0);
        serveFeed();
        servePackage();
        // Runs after servePackage() because one case shortens the body which that call puts in
        // place.
        arrange();
        answerAlert(download);
        makeController()->checkForUpdates();

        EXPECT_EQ(alertTitles(), (std::vector<std::string>{"A new version of Velmo is available",
                                                           "The update failed its safety check"}))
            << name;
        EXPECT_TRUE(store.files.empty()) << name;
        EXPECT_EQ(store.removed.back(), "update-0.2.0.deb") << name;
        EXPECT_TRUE(opener.opened.empty()) << name;
    }
}

TEST_F(UpdateFlowTest, AManifestThatIsNotSignedWithTheKeyIsIgnoredAndNothingIsFetched) {
    verifier.signatureValid = false;
    serveFeed();
    // The package is available too, so zero requests for it show that the updater itself stopped,
    // not that there was nothing to fetch.
    servePackage();
    makeController()->checkForUpdates();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Can't check for updates"});
    EXPECT_NE(fake.alerts.shown[0].informativeText.find("isn't signed with the key"), std::string::npos);
    EXPECT_EQ(requestsTo(packageUrl), 0u);
    EXPECT_FALSE(CheckRecord(fake.userDefaults).lastCheck()) << "tried again an hour later";
}

TEST_F(UpdateFlowTest, WithoutAUsableKeyNothingIsDownloadedAndOnlyAUserWhoAskedIsTold) {
    // No key, text that is not base64, then base64 of the wrong length: 42 letters with "=="
    // decode to 31 bytes and 44 letters to 33, while an Ed25519 key has 32.
    const std::optional<std::string> keys[] = {std::nullopt, "not base64!",
                                               std::string(42, 'A') + "==", std::string(44, 'A')};
    for (const auto& key : keys) {
        fake.alerts.shown.clear();
        fetcher.requests.clear();
        if (key) fake.bundle.info[std::string(publicKeyKey)] = *key;
        else fake.bundle.info.erase(std::string(publicKeyKey));
        serveFeed();
        makeController()->checkForUpdates();

        ASSERT_EQ(fake.alerts.shown.size(), 1u) << key.value_or("none");
        EXPECT_NE(fake.alerts.shown[0].informativeText.find("no key to check that the download is genuine"),
                  std::string::npos);
        // An alert without buttons of its own gives the user no Download to choose.
        EXPECT_TRUE(fake.alerts.shown[0].buttons.empty());
        EXPECT_EQ(requestsTo(packageUrl), 0u);
        EXPECT_TRUE(verifier.signedMessages.empty());
    }

    fake.alerts.shown.clear();
    // The checks made in the loop were recorded here, and clearing them makes the start-up check
    // due again. The last key, one byte too long, stays in the bundle.
    fake.userDefaults.values.clear();
    fetcher.requests.clear();
    const auto controller = makeController();
    fake.runLoop.advance(5);
    fake.runLoop.advance(25 * hour);
    // The checks at 5 s and at 25 h make two. An unrecorded check would be repeated at each hourly
    // look, so the count also shows that a missing key does not lead to hourly retries.
    EXPECT_EQ(requestsTo(feedUrl), 2u) << "the daily checks still run";
    EXPECT_TRUE(fake.alerts.shown.empty()) << "and say nothing they cannot stand behind";
}

TEST_F(UpdateFlowTest, TransportFailuresAreExplainedAndDoNotCountAsTheDaysCheck) {
    struct Case {
        FetchFailure failure;
        int status;
        const char* words;
    };
    // The kind of failure picks the words shown, and httpStatus adds the number. The last member
    // of the result is the transport's own text, which is meant for the log.
    for (const auto& [failure, status, words] :
         {Case{FetchFailure::unreachable, 0, "Check that you are connected to the internet"},
          Case{FetchFailure::insecure, 0, "couldn't make a secure connection"},
          Case{FetchFailure::timedOut, 0, "took too long to answer"},
          Case{FetchFailure::httpStatus, 404, "error (HTTP 404)"},
          Case{FetchFailure::tooLarge, 200, "far more data than expected"},
          Case{FetchFailure::refusedAddress, 0, "address that is not secure"}}) {
        fake.alerts.shown.clear();
        fetcher.results[feedUrl] = FetchResult{failure, status, {}, "transport detail"};
        makeController()->checkForUpdates();
        ASSERT_EQ(alertTitles(), std::vector<std::string>{"Can't check for updates"}) << words;
        EXPECT_NE(fake.alerts.shown[0].informativeText.find(words), std::string::npos)
            << fake.alerts.shown[0].informativeText;
    }
    // One look after the loop is enough: nothing clears the defaults between rounds, so a check
    // recorded by any case would still be there.
    EXPECT_FALSE(CheckRecord(fake.userDefaults).lastCheck());
}

TEST_F(UpdateFlowTest, ADamagedFeedIsReportedInPlainWords) {
    // An HTTP 200 can still carry an error page, so the body has to be judged apart from the
    // status.
    fetcher.results[feedUrl] = FetchResult{{}, 200, bytesOf("<html>Service unavailable</html>"), {}};
    makeController()->checkForUpdates();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Can't check for updates"});
    EXPECT_NE(fake.alerts.shown[0].informativeText.find("damaged or incomplete"), std::string::npos);
    EXPECT_FALSE(CheckRecord(fake.userDefaults).lastCheck());
}

TEST_F(UpdateFlowTest, FailuresAfterTheOfferAreReported) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* title;
    };
    const FetchResult unreachable{FetchFailure::unreachable, 0, {}, {}};
    // The cases fail one stage later each time: fetching, storing, opening. The comma operator
    // serves the package and breaks the next stage in a single statement.
    const Case cases[] = {
        {"download fails", [&] { fetcher.results[packageUrl] = unreachable; }, "The update couldn't be downloaded"},
        {"disk full", [&] { servePackage(), store.full = true; }, "The update couldn't be saved"},
        {"no installer", [&] { servePackage(), opener.opens = false; }, "The installer couldn't be opened"},
    };
    for (const auto& [name, arrange, title] : cases) {
        fake.alerts.shown.clear();
        serveFeed();
        arrange();
        answerAlert(download);
        answerAlert(openInstaller);
        makeController()->checkForUpdates();
        // Only the last title is compared because the number of alerts before it varies: "no
        // installer" has already shown the ready alert, the other two only the offer.
        EXPECT_EQ(alertTitles().back(), title) << name;
        // Put right again so that the next case fails at its own stage.
        store.full = false;
        opener.opens = true;
    }
}

// Times count from the controller's start: one look at 5 s, then one at each full hour. The check
// made at 5 s is 23 h 59 min 55 s old at the 24 h look and so not yet due; at 25 h it is.
TEST_F(UpdateFlowTest, ScheduledChecksRunAtStartUpWhenDueThenAtMostOnceADay) {
    FeedFields upToDate;
    upToDate.release.version = "0.1.0";
    serveFeed(upToDate);
    const auto controller = makeController();
    EXPECT_EQ(requestsTo(feedUrl), 0u) << "nothing runs while the application launches";

    fake.runLoop.advance(5);
    EXPECT_EQ(requestsTo(feedUrl), 1u);
    EXPECT_TRUE(fake.alerts.shown.empty()) << "a scheduled check is silent when there is nothing new";

    fake.runLoop.advance(24 * hour);
    EXPECT_EQ(requestsTo(feedUrl), 1u) << "the look at 24 h comes five seconds short of a day";
    fake.runLoop.advance(1 * hour);
    EXPECT_EQ(requestsTo(feedUrl), 2u) << "the first hourly look after a full day checks again";
    EXPECT_TRUE(fake.alerts.shown.empty());
}

TEST_F(UpdateFlowTest, ARecentCheckFromAnEarlierRunHoldsTheStartUpCheckOff) {
    // The looks at 5 s, 1 h, 2 h and 3 h find this record 20 to 23 hours old and leave the feed
    // alone. At 4 h it is 24 hours old and the check is due.
    CheckRecord(fake.userDefaults).recordCheck(fake.clock.now() - std::chrono::hours(20));
    serveFeed();
    const auto controller = makeController();
    fake.runLoop.advance(3 * hour + 5);
    EXPECT_EQ(requestsTo(feedUrl), 0u);
    fake.runLoop.advance(1 * hour);
    EXPECT_EQ(requestsTo(feedUrl), 1u);
}

TEST_F(UpdateFlowTest, AFailedScheduledCheckIsSilentAndTriedAgainAnHourLater) {
    // A failed check leaves no record, so the look at 1 h finds the check still due instead of
    // waiting for a day to pass.
    fetcher.results[feedUrl] = FetchResult{FetchFailure::unreachable, 0, {}, {}};
    const auto controller = makeController();
    fake.runLoop.advance(5);
    fake.runLoop.advance(hour);
    EXPECT_EQ(requestsTo(feedUrl), 2u);
    EXPECT_TRUE(fake.alerts.shown.empty());
}

// A situation set up, and the one line the log must then hold.
struct LoggedCase {
    const char* name;
    std::function<void()> arrange;
    // Compared with the whole log, so an additional line fails the case as well.
    std::string line;
};

TEST_F(UpdateFlowTest, WhyAScheduledCheckCameToNothingIsLoggedThoughNothingIsShown) {
    const FetchResult noConnection{FetchFailure::unreachable, 0, {}, "Could not connect"};
    const FetchResult notAnObject{{}, 200, bytesOf("[]"), {}};
    const LoggedCase cases[] = {
        {"no connection", [&] { fetcher.results[feedUrl] = noConnection; }, "update check failed: Could not connect"},
        {"damaged feed", [&] { fetcher.results[feedUrl] = notAnObject; },
         "update feed refused: the feed is not a JSON object"},
        {"forged feed",
         [&] {
             serveFeed();
             verifier.signatureValid = false;
         },
         "update feed refused: its manifest is not signed with the application's key"},
        {"download cut off",
         [&] {
             serveFeed();
             fetcher.results[packageUrl] = FetchResult{FetchFailure::timedOut, 0, {}, "deadline passed"};
         },
         "update download failed: deadline passed"},
    };
    for (const auto& [name, arrange, line] : cases) {
        // The last check and the settings live in the user defaults. Without this clear, a check
        // recorded by one case could hold off the start-up check of the next.
        fake.userDefaults.values.clear();
        fetcher.results.clear();
        verifier.signatureValid = true;
        logged.clear();
        arrange();
        const auto controller = makeController();
        // Set before the look at 5 s, and anew in each round because the clear above removed it.
        // With it on, a found update is downloaded without an offer, so the case with the cut-off
        // download gets that far without an alert.
        controller->updater().setAutomaticallyDownloadsUpdates(true);
        fake.runLoop.advance(5);
        EXPECT_TRUE(fake.alerts.shown.empty()) << name;
        EXPECT_EQ(logged, std::vector<std::string>{line}) << name;
    }
}

TEST_F(UpdateFlowTest, EveryRefusalIsLoggedWithItsReason) {
    // The cases follow the path of a check from the feed address to the opened package, so each
    // one needs the stages before its own to succeed.
    const LoggedCase cases[] = {
        {"feed address",
         [&] { fake.bundle.info[std::string(feedUrlKey)] = std::string("http://updates.example.org/feed.json"); },
         "update check refused: the feed address in Info.ini is not one the update rules allow"},
        {"running version", [&] { fake.bundle.shortVersion = "dev build"; },
         "update check refused: the running version \"dev build\" cannot be compared"},
        {"no key",
         [&] {
             fake.bundle.info.erase(std::string(publicKeyKey));
             serveFeed();
         },
         "update not downloaded: Info.ini has no usable signing key to check it with"},
        {"package size",
         [&] {
             serveFeed();
             servePackage();
             // Leaves 18 of the 19 bytes named in the manifest, which are the two numbers in the
             // expected line.
             fetcher.results[packageUrl].body.pop_back();
         },
         "update package refused: 18 bytes where the signed manifest says 19"},
        {"package digest",
         [&] {
             serveFeed();
             servePackage();
             verifier.digest = platform::Bytes(32, 7);
         },
         "update package refused: its SHA-256 digest is not the one the signed manifest names"},
        {"not saved",
         [&] {
             serveFeed();
             servePackage();
             store.full = true;
         },
         "update package not kept: it could not be saved in the cache folder"},
        {"not opened",
         [&] {
             serveFeed();
             servePackage();
             opener.opens = false;
         },
         "update package not opened: no installer opened it"},
    };
    for (const auto& [name, arrange, line] : cases) {
        // What any case may have changed is put back first; arrange() comes after this so that its
        // change is the one that counts.
        fake.alerts.shown.clear();
        fake.bundle.shortVersion = "0.1.0";
        fake.bundle.info[std::string(feedUrlKey)] = feedUrl;
        fake.bundle.info[std::string(publicKeyKey)] = publicKey;
        fetcher.results.clear();
        verifier.digest = platform::Bytes(32, 0);
        store.full = false;
        opener.opens = true;
        logged.clear();
        arrange();
        answerAlert(download);
        answerAlert(openInstaller);
        makeController()->checkForUpdates();
        EXPECT_EQ(logged, std::vector<std::string>{line}) << name;
    }
}

TEST_F(UpdateFlowTest, NoScheduledChecksWhenCheckingIsOffOrTheUpdaterWasNotStarted) {
    serveFeed();
    {
        // Each controller lives in its own block, so its timers have to be gone when the block
        // ends; the timer count at the end checks this for both.
        const auto controller = makeController(false);
        fake.runLoop.advance(2 * 24 * hour);
    }
    {
        const auto controller = makeController();
        // Turned off after the start but before the first look at 5 s, which has to respect it.
        controller->updater().setAutomaticallyChecksForUpdates(false);
        fake.runLoop.advance(2 * 24 * hour);
    }
    EXPECT_TRUE(fetcher.requests.empty());
    EXPECT_EQ(fake.runLoop.activeTimerCount(), 0u);
}

TEST_F(UpdateFlowTest, AScheduledCheckFindingANewerVersionOffersItOrDownloadsItFirst) {
    serveFeed();
    servePackage();
    {
        answerAlert(later);
        const auto controller = makeController();
        fake.runLoop.advance(5);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"A new version of Velmo is available"});
        EXPECT_EQ(requestsTo(packageUrl), 0u);
    }
    fake.alerts.shown.clear();
    // Removes the check that the first block recorded; with it in place, the second controller's
    // look at 5 s would not be due.
    fake.userDefaults.values.clear();
    {
        const auto controller = makeController();
        controller->updater().setAutomaticallyDownloadsUpdates(true);
        // This time the answer goes to the ready alert, because an automatic download skips the
        // offer.
        answerAlert(later);
        fake.runLoop.advance(5);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"Velmo 0.2.0 is ready to install"});
        EXPECT_EQ(requestsTo(packageUrl), 1u);
        EXPECT_EQ(store.files.count("update-0.2.0.deb"), 1u);
    }
}

TEST_F(UpdateFlowTest, AskingDuringAScheduledCheckReportsThatChecksOutcome) {
    // No result is scripted for the feed, so the scheduled check stays open and can be joined.
    const auto controller = makeController();
    fake.runLoop.advance(5);
    ASSERT_EQ(fetcher.waiting.size(), 1u);
    controller->checkForUpdates();
    EXPECT_EQ(fetcher.requests.size(), 1u) << "one check at a time";

    FeedFields upToDate;
    upToDate.release.version = "0.1.0";
    fetcher.answer(FetchResult{{}, 200, bytesOf(upToDate.json()), {}});
    // A scheduled check that finds nothing new is silent; this one speaks because the user asked
    // while it was running.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"You're up to date"});
}

TEST_F(UpdateFlowTest, AskingDuringADownloadSaysItIsUnderWay) {
    // Only the feed is scripted: the check completes during the advance, and the automatic
    // download that follows is left waiting.
    serveFeed();
    const auto controller = makeController();
    controller->updater().setAutomaticallyDownloadsUpdates(true);
    fake.runLoop.advance(5);
    ASSERT_EQ(fetcher.waiting.size(), 1u) << "the package download is under way";

    controller->checkForUpdates();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"Downloading the update"});
    EXPECT_EQ(fake.alerts.shown[0].informativeText,
              "Velmo 0.2.0 is being downloaded. Velmo will tell you when it's ready.");

    fetcher.answer(FetchResult{{}, 200, package, {}});
    EXPECT_EQ(alertTitles().back(), "Velmo 0.2.0 is ready to install");
    // One for the feed and one for the package; asking in between repeated neither.
    EXPECT_EQ(fetcher.requests.size(), 2u);
}

TEST_F(UpdateFlowTest, AnAnswerArrivingAfterTheControllerIsGoneIsIgnored) {
    // The controller is a temporary and is destroyed here with its request still open. The answer
    // below arrives when its owner is gone, so it must neither show an alert nor record a check.
    makeController()->checkForUpdates();
    ASSERT_EQ(fetcher.waiting.size(), 1u);
    fetcher.answer(FetchResult{{}, 200, bytesOf(FeedFields{}.json()), {}});
    EXPECT_TRUE(fake.alerts.shown.empty());
    EXPECT_FALSE(CheckRecord(fake.userDefaults).lastCheck());
}

TEST_F(UpdateFlowTest, SettingsChosenThroughTheUpdaterSurviveARestart) {
    {
        const auto controller = makeController();
        EXPECT_TRUE(controller->updater().automaticallyChecksForUpdates());
        EXPECT_FALSE(controller->updater().automaticallyDownloadsUpdates());
        // Both settings are turned to the opposite of their defaults, so the second controller can
        // only pass by reading the stored values.
        controller->updater().setAutomaticallyChecksForUpdates(false);
        controller->updater().setAutomaticallyDownloadsUpdates(true);
    }
    const auto restarted = makeController();
    EXPECT_FALSE(restarted->updater().automaticallyChecksForUpdates());
    EXPECT_TRUE(restarted->updater().automaticallyDownloadsUpdates());
}

} // namespace
} // namespace velmo::updates
