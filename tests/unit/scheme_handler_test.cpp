/*
 * Runs the scheme handler against real files in the fake platform's temporary folder and checks
 * what a RecordingTask was told. The fixture writes packs under the names packFileName gives, and
 * each request then goes through URL parsing, path resolution, the pack lookup and unpacking.
 * Three outcomes are kept apart: a response with content, a 403 or 404 response, and a failed task
 * with no response at all. The last tests call the naming and unpacking functions directly,
 * without a request.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "assets/orvane_scheme_handler.hpp"
#include "assets/pack_name.hpp"
#include "fake/fake_platform.hpp"
#include "scheme_fixture.hpp"
#include "velmo/lzfse.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using platform::Bytes;
using test::packedForm;
using test::RecordingTask;
using test::writeFile;

// A bundle whose asset folder holds a few packed files, with secrets packed and plain beside it.
class SchemeHandlerTest : public ::testing::Test {
protected:
    // Everything is rebuilt for each test, so a test may add packs or clear the bundle's resources
    // without affecting the others.
    void SetUp() override {
        resources = fake.folders.root / "bundle" / "share" / "velmo";
        fake.bundle.resources = resources;
        for (const auto* asset : {"tessary/index.html", "index.html", "tessary/a.js", "PHOTO.PNG", "tessary/model.glb",
                                  "data.bin", "sky.hdr", "notes.xyz", "LICENSE", "tessary/caf\xC3\xA9.json"})
            pack(asset, std::string("content of ") + asset);
        // This file has a valid pack name but unreadable content, and the folder below has a valid
        // pack name but is no file. Both names are found on disk, so the 404 expected for them has
        // to come from reading, not from a failed lookup.
        writeFile(orvanes() / packFileName("corrupt.js").value(), platform::bytesOf("not an lzfse stream"));
        fs::create_directories(orvanes() / packFileName("folder.js").value());

        // Each spelling is stored under its own digest, one level above the asset folder. A lookup
        // that started from the wrong folder would therefore find a readable pack and fail the
        // test, where an empty folder would give a 404 and hide the mistake.
        for (const auto* secret : {"secret.txt", "../secret.txt", "orvanes/../secret.txt", "velmo/secret.txt"})
            writeFile(resources / packFileName(secret).value(), packedForm(secretText));
        writeFile(resources / "secret.txt", platform::bytesOf(secretText));
        writeFile(resources.parent_path() / packFileName("secret.txt").value(), packedForm(secretText));
    }

    fs::path orvanes() const { return resources / "orvanes"; }
    void pack(const std::string& asset, const std::string& content) {
        writeFile(orvanes() / packFileName(asset).value(), packedForm(content));
    }

    // The task is returned as soon as startURLSchemeTask comes back, so the tests rely on the
    // handler answering before it returns. The handler lives only for this one request.
    RecordingTask serve(std::string_view url) {
        OrvaneSchemeHandler handler(fake.bundle);
        RecordingTask task(url);
        handler.startURLSchemeTask(task);
        return task;
    }

    static constexpr std::string_view secretText = "the secret outside the asset folder";
    fake::FakePlatform fake;
    fs::path resources;
};

// The query plays no part in finding the file but is kept in the response's URL. The length is
// that of the unpacked text: 11 bytes for "content of " and 18 for the path make 29.
TEST_F(SchemeHandlerTest, ServesTheEntryPage) {
    const auto task = serve("orvane://app/tessary/index.html?app=1&view=shot");
    EXPECT_EQ(task.calls, std::vector<std::string>{"respond"});
    EXPECT_EQ(task.status(), 200);
    EXPECT_EQ(task.text(), "content of tessary/index.html");
    EXPECT_EQ(task.response->url().string(), "orvane://app/tessary/index.html?app=1&view=shot");
    EXPECT_EQ(task.response->httpVersion(), "HTTP/1.1");
    EXPECT_EQ(task.response->headerFields(), (platform::HeaderFields{{"Content-Type", "text/html"},
                                                                     {"Content-Length", "29"},
                                                                     {"Cache-Control", "no-cache"},
                                                                     {"Access-Control-Allow-Origin", "*"}}));
}

// Escapes are decoded before the path is split, so %2F separates segments and %2e%2E steps back:
// tessary, ., x, .., a.js ends as tessary/a.js. An empty path means index.html at the top, but a
// folder such as tessary/ has no default page and gives 404. A path that dots reduce to the top
// itself gives 403. Names are matched by exact case, while the type of PHOTO.PNG is still found
// from its upper-case ending.
TEST_F(SchemeHandlerTest, PathsAndTypes) {
    struct Case {
        const char* url;
        int status;
        const char* type;
        const char* body;
    };
    const Case cases[] = {
        {"orvane://app/", 200, "text/html", "content of index.html"},
        {"orvane://app", 200, "text/html", "content of index.html"},
        {"orvane://app///tessary//a.js", 200, "text/javascript", "content of tessary/a.js"},
        {"orvane://app/tessary/./x/../a.js", 200, "text/javascript", "content of tessary/a.js"},
        {"orvane://app/tessary/%2E/x/%2e%2E/a.js", 200, "text/javascript", "content of tessary/a.js"},
        {"orvane://app/tessary%2Fa.js", 200, "text/javascript", "content of tessary/a.js"},
        {"orvane://app/PHOTO.PNG", 200, "image/png", "content of PHOTO.PNG"},
        {"orvane://app/tessary/model.glb", 200, "model/gltf-binary", "content of tessary/model.glb"},
        {"orvane://app/data.bin", 200, "application/octet-stream", "content of data.bin"},
        {"orvane://app/sky.hdr", 200, "application/octet-stream", "content of sky.hdr"},
        {"orvane://app/notes.xyz", 200, "application/octet-stream", "content of notes.xyz"},
        {"orvane://app/LICENSE", 200, "application/octet-stream", "content of LICENSE"},
        {"orvane://app/tessary/caf%C3%A9.json", 200, "application/json", "content of tessary/caf\xC3\xA9.json"},
        {"orvane://app/photo.png", 404, "text/plain", "Not found"},
        {"orvane://app/tessary/Index.html", 404, "text/plain", "Not found"},
        {"orvane://app/tessary/", 404, "text/plain", "Not found"},
        {"orvane://app/missing.js", 404, "text/plain", "Not found"},
        {"orvane://app/corrupt.js", 404, "text/plain", "Not found"},
        {"orvane://app/folder.js", 404, "text/plain", "Not found"},
        {"orvane://app/tessary/..", 403, "text/plain", ""},
        {"orvane://app/..", 403, "text/plain", ""},
        {"orvane://app/.", 403, "text/plain", ""},
    };
    for (const auto& c : cases) {
        const auto task = serve(c.url);
        // The assertion stops the test here because header() reads through the response and must
        // not be called when there is none.
        ASSERT_TRUE(task.response) << c.url;
        EXPECT_EQ(task.status(), c.status) << c.url;
        EXPECT_EQ(task.header("Content-Type"), c.type) << c.url;
        EXPECT_EQ(task.text(), c.body) << c.url;
        EXPECT_EQ(task.header("Content-Length"), std::to_string(std::string_view(c.body).size())) << c.url;
        EXPECT_EQ(task.header("Cache-Control"), "no-cache") << c.url;
        EXPECT_EQ(task.header("Access-Control-Allow-Origin"), "*") << c.url;
    }
}

// The paths mix dots, escapes, doubled slashes, backslashes and a NUL byte. Some, like
// /tessary/../secret.txt, resolve inside the asset folder, where no such pack exists. Stepping
// above the top must be refused and not cut back to the top: /../index.html has to give 403 or 404
// although index.html is a real asset. In /%252e%252e one round of decoding leaves the literal
// text %2e%2e, which is no step up.
TEST_F(SchemeHandlerTest, NoByteOutsideTheAssetFolderIsEverServed) {
    const char* hostile[] = {
        "/../secret.txt",
        "/../../secret.txt",
        "/../../../../../../secret.txt",
        "/tessary/../../secret.txt",
        "/tessary/../../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/%2e%2E%2fsecret.txt",
        "/..%2fsecret.txt",
        "/..%2Fsecret.txt",
        "/tessary%2F..%2F..%2Fsecret.txt",
        "/tessary/%2e%2e/%2e%2e/secret.txt",
        "//../secret.txt",
        "/./../secret.txt",
        "/.././secret.txt",
        "/tessary/./../.././secret.txt",
        "/../orvanes/../secret.txt",
        "/../velmo/secret.txt",
        "/../../velmo/secret.txt",
        "/../../share/velmo/secret.txt",
        "/..",
        "/../",
        "/../..",
        "/tessary/..",
        "/tessary/../",
        "/tessary/%2e%2e",
        "/.",
        "/./",
        "/%2e",
        "/../orvanes",
        "/../orvanes/",
        "/../secret.txt%00.js",
        "/%00/../../secret.txt",
        "/..%5csecret.txt",
        "/..\\secret.txt",
        "/....//secret.txt",
        "/.../secret.txt",
        "/tessary/...",
        "/%252e%252e/secret.txt",
        "/../secret.txt?x=../",
        "/secret.txt",
        "/tessary/../secret.txt",
        "/orvanes/../secret.txt",
        "/../index.html",
        "/a/b/c/../../../../secret.txt",
        "/%2e%2e%2f%2e%2e%2fsecret.txt",
    };
    // Guards the list itself, so that the loop below cannot pass with most of the cases gone.
    EXPECT_GE(std::size(hostile), 40u);
    for (const char* path : hostile) {
        const std::string url = std::string("orvane://app") + path;
        const auto task = serve(url);
        if (!task.response) {
            EXPECT_TRUE(task.error) << url; // a URL the parser refuses never reaches the files
            continue;
        }
        EXPECT_NE(task.text(), secretText) << url;
        EXPECT_TRUE(task.status() == 403 || task.status() == 404) << url << " gave " << task.status();
        if (task.status() == 403) {
            EXPECT_EQ(task.header("Content-Length"), "0") << url;
        }
    }
}

// The host has to be exactly "app", in lower case, with nothing added. Any other host, or none,
// ends the task with a badURL error, so the page gets a failed load and no status code.
TEST_F(SchemeHandlerTest, BadUrlsFailTheTaskWithoutAResponse) {
    const char* urls[] = {"orvane://APP/tessary/index.html",
                          "orvane://apps/tessary/index.html",
                          "orvane:///tessary/index.html",
                          "orvane:tessary/index.html",
                          "orvane://evil.example/tessary/index.html",
                          "orvane://app:-1/tessary/index.html"};
    for (const char* url : urls) {
        const auto task = serve(url);
        EXPECT_EQ(task.calls, std::vector<std::string>{"fail"}) << url;
        EXPECT_EQ(task.error->urlError, platform::UrlError::badURL) << url;
    }

    // serve() takes only text, so a request that carries no URL at all needs its own handler and
    // task.
    OrvaneSchemeHandler handler(fake.bundle);
    RecordingTask noUrl(std::optional<platform::Url>{});
    handler.startURLSchemeTask(noUrl);
    EXPECT_EQ(noUrl.calls, std::vector<std::string>{"fail"});

    // With no resource folder there is no place to look for packs, and even a URL that is served
    // otherwise fails as badURL instead of giving 404.
    fake.bundle.resources.reset();
    const auto noRoot = serve("orvane://app/tessary/index.html");
    EXPECT_EQ(noRoot.calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(noRoot.error->urlError, platform::UrlError::badURL);
}

TEST_F(SchemeHandlerTest, APackThatIsNotARegularFileIsNotFoundWithoutWaiting) {
    // Opening a FIFO for reading normally waits until a writer appears, and none ever does here.
    // The handler has to find out that the pack is not a regular file without getting stuck on it.
    const auto fifo = orvanes() / packFileName("tessary/pipe.js").value();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero opens at once but never ends, so reading to the end of the file would not finish.
    // It is reached through a symlink, so the kind of file that counts is that of the link's
    // target.
    fs::create_symlink("/dev/zero", orvanes() / packFileName("tessary/zero.js").value());
    for (const char* url : {"orvane://app/tessary/pipe.js", "orvane://app/tessary/zero.js"}) {
        // The request runs on its own thread so that a handler that hangs shows up as a timeout.
        // FAIL returns from the test, and the destructor of a future from std::async waits for its
        // thread, so the thread has to be released first.
        auto served = std::async(std::launch::async, [&] { return serve(url); });
        if (served.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // The handler waits for a writer: be one, so that it returns and the test can end.
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            FAIL() << url << " blocked the handler";
        }
        const auto task = served.get();
        EXPECT_EQ(task.status(), 404) << url;
        EXPECT_EQ(task.text(), "Not found") << url;
    }
}

// A stream of `copies` times the blocks that store `chunk` zero bytes: a pack that unpacks to far
// more than it holds.
Bytes zeroBomb(std::size_t chunk, std::size_t copies) {
    Bytes blocks = lzfse::encodeAll(Bytes(chunk)).value();
    // A decoder stops at the end-of-stream block, so it is cut off before the blocks are repeated
    // and a single one is put back after the last copy. Left in place, it would end the stream
    // after the first chunk.
    blocks.resize(blocks.size() - 4); // the end-of-stream block
    Bytes stream;
    for (std::size_t i = 0; i < copies; ++i) stream.insert(stream.end(), blocks.begin(), blocks.end());
    for (const char c : std::string_view("bvx$")) stream.push_back(std::uint8_t(c));
    return stream;
}

TEST_F(SchemeHandlerTest, APackThatUnpacksPastTheLimitIsNotFound) {
    constexpr std::size_t chunk = std::size_t{4} << 20;
    // The division rounds down, so one more copy always gives more than maxUnpackedSize, whether
    // or not the limit is a multiple of 4 MiB.
    const auto copies = OrvaneSchemeHandler::maxUnpackedSize / chunk + 1;
    const Bytes bomb = zeroBomb(chunk, copies);
    // Keeps the pack itself under 2 MiB, so that the refusal has to come from the size it unpacks
    // to and not from the size of the file.
    ASSERT_LT(bomb.size(), 2u << 20);
    writeFile(orvanes() / packFileName("bomb.bin").value(), bomb);
    const auto refused = serve("orvane://app/bomb.bin");
    EXPECT_EQ(refused.status(), 404);
    EXPECT_EQ(refused.text(), "Not found");

    // Two copies, 8 MiB unpacked, go through the same builder and are served in full. This shows
    // that the 404 above was not caused by joining the blocks by hand.
    writeFile(orvanes() / packFileName("zeros.bin").value(), zeroBomb(chunk, 2));
    const auto served = serve("orvane://app/zeros.bin");
    EXPECT_EQ(served.status(), 200);
    EXPECT_EQ(served.body, Bytes(2 * chunk));
}

// A stop before the start does not cancel the later start, and a stop after the answer adds no
// second call to the task.
TEST_F(SchemeHandlerTest, StoppingATaskChangesNothing) {
    OrvaneSchemeHandler handler(fake.bundle);
    RecordingTask task("orvane://app/tessary/index.html");
    handler.stopURLSchemeTask(task);
    EXPECT_TRUE(task.calls.empty());
    handler.startURLSchemeTask(task);
    handler.stopURLSchemeTask(task);
    EXPECT_EQ(task.calls, std::vector<std::string>{"respond"});
}

// The fixed names pin the scheme that the packer and the handler must share: a change to it would
// leave every existing pack unfound. One letter in another case gives a wholly different name, so
// lookups are case-sensitive on any file system. Packs lie flat under the root, without the
// asset's own subfolders.
TEST(PackName, DigestOfTheAssetPathsUtf8Bytes) {
    EXPECT_EQ(packFileName("tessary/index.html").value(),
              "ac97c35d7d07f8e90888aba970e1c55f0efa8816932bda6a205ac281751ddb09.pack");
    EXPECT_EQ(packFileName("tessary/Index.html").value(),
              "aeae7ffd5c93236ffb66bc045cd92ccaf50b0498d38209ddc0664c3c57a26579.pack");
    EXPECT_EQ(packFileName("caf\xC3\xA9.png").value(),
              "36d93486fa98334084e1ac21ba196d465948cc9c105795142147d0de2da67b57.pack");
    EXPECT_EQ(OrvaneSchemeHandler::packed("/r/orvanes", "tessary/models/a.glb"),
              fs::path("/r/orvanes") / packFileName("tessary/models/a.glb").value());
}

// nullopt covers a plain file, an empty one and a missing one alike, which is why the handler
// answers 404 for a corrupt pack just as for an absent one.
TEST(ReadPacked, OnlyAnLzfseStreamUnpacks) {
    fake::FakePlatform fake;
    const auto file = fake.folders.root / "x.pack";
    writeFile(file, packedForm("hello"));
    EXPECT_EQ(OrvaneSchemeHandler::readPacked(file), platform::bytesOf("hello"));
    writeFile(file, platform::bytesOf("hello"));
    EXPECT_EQ(OrvaneSchemeHandler::readPacked(file), std::nullopt) << "a plain file is not a pack";
    writeFile(file, {});
    EXPECT_EQ(OrvaneSchemeHandler::readPacked(file), std::nullopt);
    EXPECT_EQ(OrvaneSchemeHandler::readPacked(fake.folders.root / "absent.pack"), std::nullopt);
}

} // namespace
} // namespace velmo
