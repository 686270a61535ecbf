// The packer on a scene folder made for each test: what it packs and under which names, what it
// refuses, what it repacks and removes, and what --check catches.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "assets/pack_name.hpp"
#include "packer.hpp"
#include "scene_files.hpp"
#include "velmo/lzfse.hpp"

namespace velmo::pack {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test gets its own temporary root, with the scene folder as the packer's input and `out`
// beside it as its output. SetUp creates only the scene folder; `out` is left for the packer to
// make. Files that must lie outside the scene, such as the target of a link that leaves it, go
// directly under the root, so that TearDown removes them too.
class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards
        // `pattern` holds the path of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "velmo-pack-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(scene());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path scene() const { return root_ / "scene"; }
    fs::path out() const { return root_ / "out"; }

    void writeScene(const std::string& assetPath, const std::string& content) {
        const fs::path path = scene() / assetPath;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    fs::path packOf(const std::string& assetPath) const { return out() / packFileName(assetPath).value(); }

    // Decodes the pack of `assetPath` and gives back the content. A decoding error comes back as
    // its description in angle brackets, so a failed comparison prints the reason instead of
    // ending the test.
    std::string unpacked(const std::string& assetPath) const {
        std::ifstream in(packOf(assetPath), std::ios::binary);
        const Bytes stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const lzfse::Result<Bytes> bytes = lzfse::decodeAll(stream);
        return bytes ? std::string(bytes->begin(), bytes->end())
                     : "<" + std::string(lzfse::describe(bytes.error())) + ">";
    }

    // The iteration order of a directory is unspecified, so the names are sorted before they are
    // compared.
    std::vector<std::string> outNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the packer once over the fixture's folders. `report` receives the text the packer
    // wrote, one line for each pack made or removed, for the tests that check it.
    PackSummary pack(std::string* report = nullptr) {
        std::ostringstream lines;
        const PackSummary summary = packScene(scene(), out(), lines);
        if (report) *report = lines.str();
        return summary;
    }

    fs::path root_;
};

TEST_F(PackerTest, PacksEveryVisibleFileUnderItsPathDigest) {
    const std::string big(100000, 'x');
    // Of these eight files five are to be packed. The dot file, the file under a dot folder and
    // the one under node_modules are left out; the empty file still gets a pack, which decodes to
    // nothing.
    writeScene("index.html", "<!doctype html>");
    writeScene("tessary/models/a.glb", big);
    writeScene("tessary/caf\xc3\xa9.txt", "accent");
    writeScene("tessary/Index.html", "upper");
    writeScene(".hidden", "no");
    writeScene("tessary/.git/config", "no");
    writeScene("node_modules/lib/x.js", "no");
    writeScene("tessary/empty", "");

    std::string report;
    const PackSummary summary = pack(&report);

    EXPECT_EQ(summary.packed, 5u);
    std::vector<std::string> expected;
    for (const char* path :
         {"index.html", "tessary/Index.html", "tessary/caf\xc3\xa9.txt", "tessary/empty", "tessary/models/a.glb"})
        expected.push_back(packFileName(path).value());
    // The list above is in path order, but the names are digests and sort differently, so it needs
    // its own sort to match outNames().
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outNames(), expected) << "only pack files, no temporary files left behind";
    EXPECT_EQ(unpacked("index.html"), "<!doctype html>");
    EXPECT_EQ(unpacked("tessary/models/a.glb"), big);
    EXPECT_EQ(unpacked("tessary/caf\xc3\xa9.txt"), "accent");
    EXPECT_EQ(unpacked("tessary/empty"), "");
    EXPECT_NE(report.find("tessary/models/a.glb -> " + packFileName("tessary/models/a.glb").value() + "\n"),
              std::string::npos);
}

TEST_F(PackerTest, RepacksOnlyWhatChangedAndRemovesStalePacks) {
    writeScene("a.js", "one");
    writeScene("b.js", "two");
    writeScene("c.js", "three");
    ASSERT_EQ(pack().packed, 3u);
    std::ofstream(out() / "notes.txt") << "not a pack";

    // Everything so far happened long ago; then one file changes. Each time is set, none taken from a clock:
    // a build may fake this process's (faketime) but not the kernel's, which dates what it writes.
    const auto changedAt =
        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1577836800)));
    // Sources are dated 20 s and packs 10 s before the change, so each pack is newer than its
    // source and counts as up to date.
    for (const char* path : {"a.js", "b.js", "c.js"}) {
        fs::last_write_time(scene() / path, changedAt - std::chrono::seconds(20));
        fs::last_write_time(packOf(path), changedAt - std::chrono::seconds(10));
    }
    // Writing the file gives it the current time, so its date has to be set after the write. At
    // `changedAt` it is 10 s newer than its pack, which makes b.js the only file to repack.
    writeScene("b.js", "two, changed");
    fs::last_write_time(scene() / "b.js", changedAt);
    fs::remove(scene() / "c.js");
    std::string report;
    const PackSummary summary = pack(&report);

    // b.js is packed, a.js is up to date and the pack of c.js is removed. The report names the
    // first and the last but is silent about the file that needed no work.
    EXPECT_EQ(summary.packed, 1u);
    EXPECT_EQ(summary.upToDate, 1u);
    EXPECT_EQ(summary.removed, 1u);
    EXPECT_EQ(report, "b.js -> " + packFileName("b.js").value() + "\nremoved " + packFileName("c.js").value() + "\n");
    EXPECT_EQ(unpacked("b.js"), "two, changed");
    EXPECT_FALSE(fs::exists(packOf("c.js")));
    // Clearing out stale packs must leave alone a file in the output folder that is not a pack.
    EXPECT_TRUE(fs::exists(out() / "notes.txt"));

    // The source of a.js has not changed, so here the absence of its pack alone has to cause the
    // repacking.
    fs::remove(packOf("a.js"));
    EXPECT_EQ(pack().packed, 1u) << "a missing pack is made again";
}

TEST_F(PackerTest, FollowsLinksInsideTheSceneOnly) {
    writeScene("real/data.bin", "payload");
    // A relative link target is resolved from the folder holding the link, so both links stay
    // inside the scene. Their content is packed under the path of the link, in addition to the
    // real path.
    fs::create_symlink("real/data.bin", scene() / "alias.bin");
    fs::create_directory_symlink("real", scene() / "mirror");
    pack();
    EXPECT_EQ(unpacked("alias.bin"), "payload");
    EXPECT_EQ(unpacked("mirror/data.bin"), "payload");

    // The target lies beside the scene folder, under the same root. The message is checked as well
    // as the type, since a PackError for some other reason would otherwise pass.
    std::ofstream(root_ / "secret") << "outside";
    fs::create_symlink(root_ / "secret", scene() / "leak");
    try {
        pack();
        FAIL() << "a link out of the scene was packed";
    } catch (const PackError& error) {
        EXPECT_NE(std::string(error.what()).find("outside the scene folder"), std::string::npos) << error.what();
    }
}

TEST_F(PackerTest, RefusesLinkLoopsAndBrokenLinks) {
    fs::create_directories(scene() / "a");
    // From inside `a`, ".." is the scene folder itself, so a walk that followed the link would go
    // on through a/up/a/up without end.
    fs::create_directory_symlink("..", scene() / "a" / "up");
    EXPECT_THROW(pack(), PackError);
    // The loop has to go before the second half; otherwise it could cause the error expected of
    // the dangling link.
    fs::remove(scene() / "a" / "up");
    fs::create_symlink("missing", scene() / "dangling");
    EXPECT_THROW(pack(), PackError);
}

TEST_F(PackerTest, CheckFindsEveryMismatch) {
    writeScene("ok.js", "fine");
    writeScene("corrupt.js", "will be damaged");
    writeScene("swapped.js", "will get other bytes");
    writeScene("missing.js", "will lose its pack");
    writeScene("gone.js", "its file will go");
    pack();
    // Freshly made packs must give no problems, so that the four found below come from the damage
    // done in between.
    EXPECT_TRUE(checkPacks(scene(), out()).empty());

    std::ofstream(packOf("corrupt.js"), std::ios::binary | std::ios::trunc) << "bvx-garbage";
    // This pack is a valid stream under the right name but holds the bytes of ok.js. It can only
    // be caught by comparing the decoded content with the scene file.
    fs::copy_file(packOf("ok.js"), packOf("swapped.js"), fs::copy_options::overwrite_existing);
    fs::remove(packOf("missing.js"));
    // No pack() follows, so the pack of gone.js stays behind as an orphan.
    fs::remove(scene() / "gone.js");

    const std::vector<std::string> problems = checkPacks(scene(), out());
    ASSERT_EQ(problems.size(), 4u);
    // Both texts must occur in the same problem, which ties each reason to its file. The order of
    // the problems is not checked.
    const auto mentions = [&](const std::string& what, const std::string& why) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(what) != std::string::npos && p.find(why) != std::string::npos;
        });
    };
    EXPECT_TRUE(mentions("corrupt.js", "not a valid LZFSE stream"));
    EXPECT_TRUE(mentions("swapped.js", "other bytes"));
    EXPECT_TRUE(mentions("missing.js", "missing"));
    // A digest can't be turned back into a path, so an orphan is looked up by its pack name rather
    // than by "gone.js".
    EXPECT_TRUE(mentions(packFileName("gone.js").value(), "belongs to no scene file"));
}

// An absent scene folder must be refused, not taken for a scene without files.
TEST_F(PackerTest, MissingSceneFolderIsAnError) {
    fs::remove_all(scene());
    EXPECT_THROW(pack(), PackError);
}

} // namespace
} // namespace velmo::pack
