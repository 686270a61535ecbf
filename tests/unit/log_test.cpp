#include <gtest/gtest.h>

#include <fstream>

#include "fake/fake_platform.hpp"
#include "support/log.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, std::size_t size, char fill) {
    std::ofstream(file, std::ios::binary) << std::string(size, fill);
}

TEST(LogTimestamp, InternetDateTimeInLocalTime) {
    const sys_seconds moment = sys_days{year{2026} / 12 / 31} + hours{23} + minutes{59} + seconds{58};
    struct Case {
        int offset;
        const char* expected;
    };
    const Case cases[] = {
        {0, "2026-12-31T23:59:58Z"},
        {3600, "2027-01-01T00:59:58+01:00"},
        {-(9 * 3600 + 30 * 60), "2026-12-31T14:29:58-09:30"},
        {5 * 3600 + 45 * 60, "2027-01-01T05:44:58+05:45"},
    };
    for (const auto& c : cases) EXPECT_EQ(internetDateTime(moment, c.offset), c.expected) << c.offset;
    EXPECT_EQ(internetDateTime(moment + milliseconds{999}, 0), "2026-12-31T23:59:58Z") << "no fractions";
}

TEST(Log, FirstCallCreatesTheFileWithOneLine) {
    fake::FakePlatform fake;
    fake.clock.utcOffset = 3600;
    log("launch 0.1.0");
    EXPECT_EQ(contents(fake.logFile()), "2026-12-31T06:29:00+01:00 launch 0.1.0\n");
}

TEST(Log, MessagesAreWrittenUnchanged) {
    fake::FakePlatform fake;
    log("");
    log("two\nlines");
    log("caf\xC3\xA9 \xE2\x98\x95");
    EXPECT_EQ(contents(fake.logFile()), "2026-12-31T05:29:00Z \n"
                                        "2026-12-31T05:29:00Z two\nlines\n"
                                        "2026-12-31T05:29:00Z caf\xC3\xA9 \xE2\x98\x95\n");
}

TEST(Log, RotatesOnlyAFileLargerThanTheThreshold) {
    fake::FakePlatform fake;
    const fs::path oldLog = fake.folders.logFolder() / "Velmo.old.log";
    const std::string line = "2026-12-31T05:29:00Z next\n";

    writeFile(fake.logFile(), 1'000'000, 'a');
    log("next");
    EXPECT_EQ(fs::file_size(fake.logFile()), 1'000'000 + line.size()) << "exactly at the threshold: appended";
    EXPECT_FALSE(fs::exists(oldLog));

    writeFile(oldLog, 10, 'o');
    writeFile(fake.logFile(), 1'000'001, 'b');
    log("next");
    EXPECT_EQ(contents(fake.logFile()), line);
    EXPECT_EQ(contents(oldLog), std::string(1'000'001, 'b')) << "the previous old generation is replaced";
}

TEST(Log, MissingFolderLosesTheLineAndCreatesNothing) {
    fake::FakePlatform fake;
    fake.folders.logs = fake.folders.root / "missing" / "state";
    log("lost");
    EXPECT_FALSE(fs::exists(fake.folders.root / "missing"));
}

TEST(Log, UsesTheDisplayNameOrVelmo) {
    fake::FakePlatform fake;
    fake.bundle.displayName = "Leafy Wall";
    log("named");
    EXPECT_TRUE(fs::exists(fake.folders.logFolder() / "Leafy Wall.log"));

    fake.bundle.displayName.reset();
    log("fallback");
    EXPECT_EQ(contents(fake.folders.logFolder() / "Velmo.log"), "2026-12-31T05:29:00Z fallback\n");
}

TEST(Log, ANameThatIsAPathNamesTheFileOnlyByItsLastPart) {
    fake::FakePlatform fake;
    const fs::path outside = fake.folders.root / "outside";
    struct Case {
        std::string name;
        const char* file;
    };
    const Case cases[] = {
        {outside.string() + "/Evil", "Evil.log"},
        {"../../Evil", "Evil.log"},
        {"Leafy/", "Velmo.log"},
        {"..", "Velmo.log"},
        {"/", "Velmo.log"},
        {"", "Velmo.log"},
    };
    fs::create_directories(outside);
    for (const auto& [name, file] : cases) {
        fake.bundle.displayName = name;
        log("named");
        EXPECT_TRUE(fs::exists(fake.folders.logFolder() / file)) << name;
        fs::remove(fake.folders.logFolder() / file);
    }
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(fake.folders.root / "Evil.log"));
}

TEST(Log, AFileThatCannotBeMovedAsideGrowsAndTheNextLineTriesAgain) {
    fake::FakePlatform fake;
    // A folder in the old generation's place: it can be neither removed nor replaced by the file.
    const fs::path oldLog = fake.folders.logFolder() / "Velmo.old.log";
    fs::create_directories(oldLog / "in the way");
    writeFile(fake.logFile(), 1'000'001, 'b');
    log("next");
    EXPECT_EQ(contents(fake.logFile()), std::string(1'000'001, 'b') + "2026-12-31T05:29:00Z next\n");
    EXPECT_TRUE(fs::is_directory(oldLog / "in the way"));

    fs::remove_all(oldLog);
    log("then");
    EXPECT_EQ(contents(fake.logFile()), "2026-12-31T05:29:00Z then\n");
    EXPECT_EQ(fs::file_size(oldLog), 1'000'001 + std::string("2026-12-31T05:29:00Z next\n").size());
}

// A log file that is a link names something that is not the log's own: it is never written through,
// full or not, even when the rotation fails.
TEST(Log, NothingIsWrittenThroughALinkInTheLogsPlace) {
    fake::FakePlatform fake;
    const fs::path outside = fake.folders.root / "mine";
    fs::create_directories(outside);
    fs::create_directories(fake.folders.logFolder() / "Velmo.old.log" / "in the way");
    for (const std::size_t size : {std::size_t{10}, std::size_t{1'100'000}}) {
        writeFile(outside / "photo.jpg", size, 'p');
        fs::remove(fake.logFile());
        fs::create_symlink(outside / "photo.jpg", fake.logFile());
        log("next");
        log("again");
        EXPECT_EQ(contents(outside / "photo.jpg"), std::string(size, 'p')) << size;
        EXPECT_TRUE(fs::is_symlink(fake.logFile())) << size;
    }
}

TEST(Log, UnwritableFileIsAbsorbed) {
    fake::FakePlatform fake;
    fs::create_directories(fake.logFile()); // a folder where the file should be
    EXPECT_NO_THROW(log("nowhere to go"));
    EXPECT_TRUE(fs::is_directory(fake.logFile()));
}

} // namespace
} // namespace velmo
