// Feeds arbitrary URLs to the scheme handler over a small packed tree with a secret packed beside it,
// and checks that every task ends exactly once and that nothing outside the asset folder is served.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "assets/orvane_scheme_handler.hpp"
#include "assets/pack_name.hpp"
#include "platform/bundle.hpp"
#include "velmo/lzfse.hpp"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using velmo::platform::Bytes;

// check() searches every body for this text, so it must not occur in the contents of an asset.
constexpr std::string_view secret = "secret bytes outside the asset folder";

// The stored form of a scene file, as the packer writes it.
Bytes packedForm(std::string_view content) {
    const auto bytes = velmo::platform::bytesOf(content);
    return velmo::lzfse::encodeAll(bytes).value();
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk when this returns.
void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Counts the answers instead of noting that one came, so that a second answer shows up as well as
// a missing one.
class Task final : public velmo::platform::SchemeTask {
public:
    explicit Task(std::optional<velmo::platform::Url> url) : url_(std::move(url)) {}
    const std::optional<velmo::platform::Url>& requestUrl() const override { return url_; }
    void respond(velmo::platform::HttpResponse response, Bytes data) override {
        ++responses;
        status = response.statusCode();
        body = std::move(data);
    }
    void didFailWithError(const velmo::platform::Error&) override { ++failures; }

    int responses = 0, failures = 0, status = 0;
    Bytes body;

private:
    std::optional<velmo::platform::Url> url_;
};

// A bundle whose only part the handler reads is its resource folder.
class FuzzBundle final : public velmo::platform::Bundle {
public:
    explicit FuzzBundle(fs::path resources) : resources_(std::move(resources)) {}
    fs::path bundlePath() const override { return resources_.parent_path(); }
    std::optional<std::string> bundleIdentifier() const override { return std::nullopt; }
    std::optional<std::string> name() const override { return std::nullopt; }
    std::optional<std::string> version() const override { return std::nullopt; }
    std::optional<fs::path> resourcePath() const override { return resources_; }
    std::optional<velmo::platform::PropertyValue> objectForInfoDictionaryKey(std::string_view) const override {
        return std::nullopt;
    }
    std::optional<velmo::platform::Image> imageNamed(std::string_view) const override { return std::nullopt; }

private:
    fs::path resources_;
};

fs::path makeTemporaryFolder() {
    std::string folder = (fs::temp_directory_path() / "velmo-fuzz-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so the string then holds the name of the new
    // folder.
    if (!::mkdtemp(folder.data())) std::abort();
    return folder;
}

// Assets are packed in root/share/orvanes, the secrets one and two levels above. The members'
// order matters: the bundle's path is derived from root, and the handler is created last, when all
// files are in place.
struct Tree {
    Tree() : root(makeTemporaryFolder()), bundle(root / "share") {
        const fs::path resources = root / "share";
        const fs::path orvanes = resources / "orvanes";
        for (const auto* asset : {"index.html", "tessary/index.html", "tessary/a.js", "tessary/b/c.png"}) {
            // Each asset's content is its own path, so a served body tells which file it came
            // from.
            writeFile(orvanes / velmo::packFileName(asset).value(), packedForm(asset));
            served.insert(asset);
        }
        // Three spellings of the name go into both outer folders, so that a path climbing one or
        // two levels has something to find.
        for (const auto* outside : {"secret", "../secret", "share/secret"}) {
            writeFile(resources / velmo::packFileName(outside).value(), packedForm(secret));
            writeFile(root / velmo::packFileName(outside).value(), packedForm(secret));
        }
        handler = std::make_unique<velmo::OrvaneSchemeHandler>(bundle);
    }
    ~Tree() { fs::remove_all(root); }

    fs::path root;
    FuzzBundle bundle;
    std::unique_ptr<velmo::OrvaneSchemeHandler> handler;
    // The transparent comparison lets check() look up a string_view without building a string.
    std::set<std::string, std::less<>> served;
};

// Built on the first input and shared by all later ones, so the packs are written once per
// process.
Tree& tree() {
    static Tree instance;
    return instance;
}

// Text that does not parse is passed on too: the task then has no URL, and the handler must still
// answer it once.
void check(std::string_view text) {
    Task task(velmo::platform::Url::parse(text));
    tree().handler->startURLSchemeTask(task);
    // A sum of 0 means no answer, 2 a double one. It is read straight after the call, so the
    // answer has to come before startURLSchemeTask() returns.
    if (task.responses + task.failures != 1) std::abort();
    const std::string_view body = velmo::platform::textOf(task.body);
    if (body.find(secret) != std::string_view::npos) std::abort();
    // With status 200 the body must be exactly one of the four asset paths; with other statuses
    // only the secret is ruled out.
    if (task.status == 200 && !tree().served.contains(body)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check(input);
    check(std::string("orvane://app/") + std::string(input));
    return 0;
}
