/*
 * Runs the Linux update service over real HTTP, with genuine signatures and files on disk, while
 * the bundle, settings, alerts, clock and installer are fakes. Two kinds of time meet here:
 * advancing the fake run loop brings scheduled checks due, but network answers arrive only while
 * GLib's main loop runs. A test therefore serves or spoils a feed, starts the service, asks for a
 * check and then waits for the alerts before it looks at the outcome. Feeds are signed with a key
 * made for the test, whose public half is in the bundle.
 */
#include "platform/gtk/updates/update_service.hpp"
#include "platform/gtk/updates/update_soup_fetcher.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "fake/fake_platform.hpp"
#include "feed_json.hpp"
#include "local_update_server.hpp"
#include "self_signed_certificate.hpp"
#include "service_fakes.hpp"
#include "test_signing_key.hpp"
#include "updates/feed.hpp"
#include "updates/update_context.hpp"
#include "updates/update_settings.hpp"

namespace velmo::updates {
namespace {

using platform::bytesOf;
using testing::FeedFields;

constexpr auto download = platform::alertFirstButtonReturn;
constexpr auto openInstaller = platform::alertFirstButtonReturn;
constexpr double hour = 3600;
const std::string packagePath = "/velmo_0.2.0_amd64.deb";

// A file that cannot be opened gives no bytes, so comparing the result with the package also fails
// when nothing was stored.
platform::Bytes contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return platform::Bytes(std::istreambuf_iterator<char>(in), {});
}

unsigned permissionsOf(const std::filesystem::path& path) {
    // Zeroed first, so a path that stat cannot read yields 0, which matches none of the expected
    // modes.
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// The Linux update framework on the fake ports, talking HTTP to a server in this process.
class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest() {
        setFeedUrl(server.url("/feed.json"));
        // With the signer's public half in the bundle, whatever signedFeed() signs counts as the
        // publisher's own.
        fake.bundle.info[std::string(publicKeyKey)] = signer.publicKeyBase64();
        server.serve(packagePath, package);
    }

    void setFeedUrl(const std::string& url) { fake.bundle.info[std::string(feedUrlKey)] = url; }

    // Version, size and digest are set before signing because manifestText() is made from them;
    // changing one later leaves a signature that no longer fits. The package address is added
    // after signing and is not covered by it: the signed size and digest are what tie the download
    // to the release.
    FeedFields signedFeed(const std::string& version = "0.2.0") const {
        FeedFields fields;
        fields.release.version = version;
        fields.release.size = std::to_string(package.size());
        fields.release.sha256 = testing::sha256HexOf(package);
        fields.signature = signer.signBase64(platform::bytesOf(fields.manifestText()));
        fields.packageUrl = server.url(packagePath);
        return fields;
    }
    void serveFeed(const FeedFields& fields) { server.serve("/feed.json", bytesOf(fields.json())); }

    // Timings and loopbackHttp are taken at this call, so a test that needs other values sets them
    // first. A test that starts the service again calls stop() in between.
    void start(UpdateTimings timings = {}) {
        service = std::make_unique<gtk::UpdateService>(
            fake.bundle, fake.userDefaults, fake.alerts, fake.runLoop, fake.clock,
            [this](std::string_view line) { logged.emplace_back(line); },
            gtk::UpdateServiceOptions{cacheFolder, timings, opener, loopbackHttp});
        controller = service->makeStandardUpdaterController(true);
    }
    void stop() {
        // The controller goes before the service that made it. Teardown of the fixture keeps the
        // same order, because controller is declared last and members are destroyed in reverse.
        controller.reset();
        service.reset();
    }

    // Runs the main loop, without which no network answer is delivered. The count covers the
    // alerts now in the list, so loops clear the list before each case; false means that the time
    // ran out first.
    bool waitForAlerts(std::size_t count, double seconds = 10) {
        return testing::runMainLoopUntil([&] { return fake.alerts.shown.size() >= count; }, seconds);
    }
    // Needs at least one alert, since back() on an empty list is undefined; tests assert that one
    // was shown before they call this.
    const platform::Alert& lastAlert() const { return fake.alerts.shown.back(); }
    bool saysInformation(const char* words) const {
        return lastAlert().informativeText.find(words) != std::string::npos;
    }
    void answerAlert(std::int64_t response) { fake.alerts.answerNext(platform::AlertOutcome{response, false}); }
    std::filesystem::path storedPackage() const { return cacheFolder / "update-0.2.0.deb"; }

    fake::FakePlatform fake;
    testing::LocalUpdateServer server;
    testing::TestSigningKey signer;
    // 204800 + 14 = 204814 bytes, with an ending that the tests can alter or cut.
    const platform::Bytes package = bytesOf(std::string(200 * 1024, 'p') + "end of package");
    const std::filesystem::path cacheFolder = fake.folders.root / "cache" / "velmo" / "updates";
    const std::shared_ptr<testing::RecordingOpener> opener = std::make_shared<testing::RecordingOpener>();
    // The server speaks plain http on loopback, which only tests allow.
    updates::AddressRule loopbackHttp{true};
    std::vector<std::string> logged;
    std::unique_ptr<gtk::UpdateService> service;
    std::unique_ptr<platform::UpdaterController> controller;
};

TEST_F(UpdateServiceTest, TheRunningVersionIsUpToDate) {
    serveFeed(signedFeed("0.1.0"));
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_EQ(lastAlert().messageText, "You're up to date");
    EXPECT_EQ(server.requestsFor("/feed.json"), 1);
}

TEST_F(UpdateServiceTest, ANewerVersionIsDownloadedVerifiedKeptPrivateAndOpened) {
    const auto earlierPackage = cacheFolder / "update-0.1.5.deb";
    // The folder is made here with default permissions, so the 0700 expected below has to be
    // applied to a folder that already exists, not only to a new one.
    std::filesystem::create_directories(cacheFolder);
    std::ofstream(earlierPackage) << "a package kept from an earlier offer";
    serveFeed(signedFeed());
    answerAlert(download);
    answerAlert(openInstaller);
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(2));

    EXPECT_EQ(fake.alerts.shown[0].messageText, "A new version of Velmo is available");
    EXPECT_EQ(lastAlert().messageText, "Velmo 0.2.0 is ready to install");
    EXPECT_EQ(contentsOf(storedPackage()), package);
    EXPECT_EQ(permissionsOf(storedPackage()), 0600u);
    EXPECT_EQ(permissionsOf(cacheFolder), 0700u);
    EXPECT_EQ(opener->opened, std::vector<std::filesystem::path>{storedPackage()});
    EXPECT_FALSE(std::filesystem::exists(earlierPackage)) << "only the newest package is kept";
}

TEST_F(UpdateServiceTest, APackageThatIsNotTheSignedOneIsDeletedReportedAndNeverOpened) {
    struct Case {
        const char* name;
        platform::Bytes served;
    };
    // The first body has the right length and differs only in its last letter, so the digest has
    // to catch it. The second is one byte short, 204813 of 204814.
    const Case cases[] = {
        {"altered in transit", bytesOf(std::string(200 * 1024, 'p') + "end of packagf")},
        {"cut short", platform::Bytes(package.begin(), package.end() - 1)},
    };
    for (const auto& [name, served] : cases) {
        fake.alerts.shown.clear();
        server.serve(packagePath, served);
        serveFeed(signedFeed());
        answerAlert(download);
        start();
        controller->checkForUpdates();
        ASSERT_TRUE(waitForAlerts(2)) << name;
        EXPECT_EQ(lastAlert().messageText, "The update failed its safety check") << name;
        EXPECT_FALSE(std::filesystem::exists(storedPackage())) << name;
        EXPECT_TRUE(opener->opened.empty()) << name;
        stop();
    }
}

TEST_F(UpdateServiceTest, OnlyTheSignedVersionCountsSoNoFeedCanRollBackOrForgeARelease) {
    const testing::TestSigningKey impostor;
    struct Case {
        const char* name;
        std::function<void(FeedFields&)> tamper;
        const char* title;
    };
    // The first feed is properly signed but old: its unsigned label 0.3.0 must lose to the signed
    // 0.0.9, which is below the running 0.1.0. In the others signature and manifest do not belong
    // together: the text was changed after signing, another key signed it, or the right key signed
    // other bytes.
    const Case cases[] = {
        {"an old release under a newer label",
         [&](FeedFields& feed) {
             feed = signedFeed("0.0.9");
             feed.extraMembers = R"("version":"0.3.0")";
         },
         "You're up to date"},
        {"the signed version raised", [&](FeedFields& feed) { feed.manifest = signedFeed("0.3.0").manifestText(); },
         "Can't check for updates"},
        {"the signed size changed", [&](FeedFields& feed) { feed.release.size = std::to_string(package.size() + 1); },
         "Can't check for updates"},
        {"signed by another key",
         [&](FeedFields& feed) { feed.signature = impostor.signBase64(bytesOf(feed.manifestText())); },
         "Can't check for updates"},
        {"the package's bytes signed instead", [&](FeedFields& feed) { feed.signature = signer.signBase64(package); },
         "Can't check for updates"},
    };
    for (const auto& [name, tamper, title] : cases) {
        fake.alerts.shown.clear();
        auto feed = signedFeed();
        tamper(feed);
        serveFeed(feed);
        start();
        controller->checkForUpdates();
        ASSERT_TRUE(waitForAlerts(1)) << name;
        EXPECT_EQ(lastAlert().messageText, title) << name;
        EXPECT_EQ(fake.alerts.shown.size(), 1u) << name << ": nothing is offered";
        EXPECT_EQ(server.requestsFor(packagePath), 0) << name;
        stop();
    }
}

TEST_F(UpdateServiceTest, AddressesReadTwoWaysArePlainHttpOutsideTestsAreNeverRequested) {
    start();
    // With an empty path the address ends in the port, so the text after the last colon is the
    // port number.
    const auto port = server.url("").substr(server.url("").rfind(':') + 1);
    // Parsers can disagree about the host or port in these because of a part before an @, a
    // backslash or a minus sign. The last three aim at the running server, where this fixture
    // permits plain http, so it is their form that has to get them refused.
    const std::string hostile[] = {
        "https://a@b@example.org/feed.json",
        "http://127.0.0.1@127.0.0.1:" + port + "/feed.json",
        "http://127.0.0.1:" + port + "\\@example.org/feed.json",
        "http://127.0.0.1:-" + port + "/feed.json",
    };
    for (const auto& url : hostile) {
        fake.alerts.shown.clear();
        // The service is already running: the address is read at each check, so a new one takes
        // effect without a restart.
        setFeedUrl(url);
        controller->checkForUpdates();
        ASSERT_TRUE(waitForAlerts(1)) << url;
        EXPECT_TRUE(saysInformation("not a secure (https) address")) << url << ": " << lastAlert().informativeText;
    }
    stop();

    // What the application builds refuses plain http, loopback or not.
    loopbackHttp = updates::AddressRule{};
    fake.alerts.shown.clear();
    setFeedUrl(server.url("/feed.json"));
    serveFeed(signedFeed());
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_TRUE(saysInformation("not a secure (https) address")) << lastAlert().informativeText;
    // The server lives as long as the test, so this count covers both services started above.
    EXPECT_EQ(server.requestsFor("/feed.json"), 0);
}

TEST_F(UpdateServiceTest, AnAnnouncedSizeTakesNoMemoryBeforeTheBytesArrive) {
    // The server announces 400 MiB but sends 15 bytes, so the fetch ends at its limit of 0.5 s. A
    // buffer sized from the announcement would hold all 400 MiB by then, four times the 100 MiB
    // that the last line allows.
    constexpr std::uint64_t announced = 400 * 1024 * 1024;
    server.announce("/big.deb", announced, bytesOf("the first bytes"));
    gtk::UpdateSoupFetcher fetcher("test", loopbackHttp);
    std::optional<std::size_t> heldAtTheEnd;
    std::optional<FetchResult> result;
    fetcher.fetch(server.url("/big.deb"), FetchLimits{0.5, maxPackageSize}, [&](FetchResult arrived) {
        // Large blocks come from mmap; what the fetch reserved is still held here.
        heldAtTheEnd = mallinfo2().hblkhd;
        result = std::move(arrived);
    });
    ASSERT_TRUE(testing::runMainLoopUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(result->failure, FetchFailure::timedOut);
    EXPECT_LT(*heldAtTheEnd, announced / 4);
}

TEST_F(UpdateServiceTest, AServerThatMisbehavesIsReportedInPlainWords) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* words;
    };
    // The oversized feed is one byte over the limit. The endless redirect is followed until the
    // fetcher gives up, and its 302 is then reported like any other HTTP error. Plain http is
    // permitted on loopback only, so a redirect to another host is refused even with the fixture's
    // looser rule.
    const Case cases[] = {
        {"malformed feed", [&] { server.serve("/feed.json", bytesOf("{\"version\": \"0.2.0\",")); },
         "damaged or incomplete"},
        {"missing feed", [] {}, "error (HTTP 404)"},
        {"endless feed", [&] { server.serve("/feed.json", platform::Bytes(maxFeedSize + 1, ' ')); },
         "far more data than expected"},
        {"endless redirect", [&] { server.redirect("/feed.json", "/feed.json"); }, "error (HTTP 302)"},
        {"redirect to plain http elsewhere",
         [&] { server.redirect("/feed.json", "http://updates.example.org/feed.json"); }, "address that is not secure"},
    };
    // One service handles all the cases, so a failed check has to leave it able to run the next
    // one.
    start();
    for (const auto& [name, arrange, words] : cases) {
        fake.alerts.shown.clear();
        // Undoes the previous case; "missing feed" arranges nothing and relies on this 404.
        server.serve("/feed.json", {}, 404);
        arrange();
        controller->checkForUpdates();
        ASSERT_TRUE(waitForAlerts(1)) << name;
        EXPECT_EQ(lastAlert().messageText, "Can't check for updates") << name;
        EXPECT_TRUE(saysInformation(words)) << name << ": " << lastAlert().informativeText;
    }
}

TEST_F(UpdateServiceTest, RedirectsOnLoopbackAreFollowed) {
    // The target has no host of its own, so it has to be resolved against the address that sent
    // the redirect.
    server.redirect("/feed.json", "/moved/feed.json");
    server.serve("/moved/feed.json", bytesOf(signedFeed("0.1.0").json()));
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_EQ(lastAlert().messageText, "You're up to date");
}

TEST_F(UpdateServiceTest, AnUnreachableServerIsReported) {
    const std::string closedUrl = [] {
        // The server is destroyed when the lambda returns, which leaves an address whose port no
        // longer has this server behind it.
        const testing::LocalUpdateServer gone;
        return gone.url("/feed.json");
    }();
    setFeedUrl(closedUrl);
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_TRUE(saysInformation("couldn't reach the update server")) << lastAlert().informativeText;
    ASSERT_EQ(logged.size(), 1u);
    // The prefix is 21 characters long, so a longer line means that a reason follows it. The
    // reason comes from the transport, and its wording is left open.
    EXPECT_TRUE(logged[0].starts_with("update check failed: ") && logged[0].size() > 21) << logged[0];
}

TEST_F(UpdateServiceTest, AServerThatNeverAnswersTimesOut) {
    server.stall("/feed.json");
    UpdateTimings timings;
    timings.feedTimeoutSeconds = 0.3;
    start(timings);
    const auto started = std::chrono::steady_clock::now();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_TRUE(saysInformation("took too long to answer")) << lastAlert().informativeText;
    // Well below the default feed limit of 30 s, so it was the 0.3 s set above that ended the
    // request.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(logged, std::vector<std::string>{"update check failed: timed out after 0.3 seconds"});
}

TEST_F(UpdateServiceTest, AnUntrustedCertificateIsRefused) {
    GTlsCertificate* certificate = testing::makeSelfSignedCertificate();
    const testing::LocalUpdateServer impostor(certificate);
    g_object_unref(certificate);
    setFeedUrl(impostor.url("/feed.json"));
    // Checks the setup: if the address were not in place, the check would go to the fixture's own
    // plain server and prove nothing about certificates.
    ASSERT_EQ(fake.bundle.info.at(std::string(feedUrlKey)), platform::PropertyValue{impostor.url("/feed.json")});
    start();
    controller->checkForUpdates();
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_TRUE(saysInformation("couldn't make a secure connection")) << lastAlert().informativeText;
}

TEST_F(UpdateServiceTest, APlainHttpFeedOutsideLoopbackIsRefusedWithoutTouchingTheNetwork) {
    setFeedUrl("http://updates.example.org/feed.json");
    start();
    controller->checkForUpdates();
    // The alert is there although the main loop has not run since the check began, so it cannot
    // stem from a network answer.
    ASSERT_EQ(fake.alerts.shown.size(), 1u) << "refused before any request";
    EXPECT_TRUE(saysInformation("not a secure (https) address"));
}

TEST_F(UpdateServiceTest, ScheduledChecksAreDailyOnTheClockAndDownloadWhenAllowed) {
    serveFeed(signedFeed());
    start();
    controller->updater().setAutomaticallyDownloadsUpdates(true);
    fake.runLoop.advance(5);
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_EQ(lastAlert().messageText, "Velmo 0.2.0 is ready to install");
    EXPECT_EQ(server.requestsFor(packagePath), 1);
    EXPECT_EQ(contentsOf(storedPackage()), package);

    // The first check was recorded at 5 s. The look at 24 h therefore comes five seconds early,
    // and the one at 25 h, after this loop, is the first that is due.
    for (int hours = 1; hours <= 24; ++hours) {
        fake.runLoop.advance(hour);
        // The condition is never true, so the main loop runs for the full time, which gives a
        // request sent too early the chance to reach the server and be counted.
        testing::runMainLoopUntil([] { return false; }, 0.01);
    }
    EXPECT_EQ(server.requestsFor("/feed.json"), 1) << "no second check within a day";
    fake.runLoop.advance(hour);
    ASSERT_TRUE(waitForAlerts(2));
    EXPECT_EQ(server.requestsFor("/feed.json"), 2);
}

TEST_F(UpdateServiceTest, SettingsSurviveARestart) {
    start();
    controller->updater().setAutomaticallyChecksForUpdates(false);
    controller->updater().setAutomaticallyDownloadsUpdates(true);
    // The settings have to outlast the service in the fake user defaults, which belong to the
    // fixture.
    stop();
    start();
    EXPECT_FALSE(controller->updater().automaticallyChecksForUpdates());
    EXPECT_TRUE(controller->updater().automaticallyDownloadsUpdates());
    fake.runLoop.advance(2 * 24 * hour);
    testing::runMainLoopUntil([] { return false; }, 0.05);
    EXPECT_EQ(server.requestsFor("/feed.json"), 0) << "checking stays off after the restart";
}

TEST_F(UpdateServiceTest, StoppingWithARequestInFlightNeverCallsBack) {
    server.stall("/feed.json");
    start();
    controller->checkForUpdates();
    // Waits until the server has seen the request, so that it is truly in flight when the service
    // is stopped.
    ASSERT_TRUE(testing::runMainLoopUntil([&] { return server.requestsFor("/feed.json") == 1; }, 5));
    stop();
    // Gives a late callback time to arrive; an alert shown by it would be caught by the next line.
    testing::runMainLoopUntil([] { return false; }, 0.2);
    EXPECT_TRUE(fake.alerts.shown.empty());
}

} // namespace
} // namespace velmo::updates
