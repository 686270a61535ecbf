/*
 * Checks how a message becomes one timestamped line in the log file, and what happens when that
 * file is full, blocked, too large or not the log's own. log() takes nothing but the message, so a
 * FakePlatform has to exist first: it supplies the clock, the folders and the display name. The
 * logger remembers lost lines from one call to the next, and the next line that can be written is
 * preceded by their number and the reason. Most checks compare whole file contents byte for byte.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "fake/fake_platform.hpp"
#include "support/log.hpp"
#include "support/log_text.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison with expected text fails without an exception.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the file or replaces its former contents. The temporary stream is closed at the end of
// the statement, so the bytes are on file before the next line looks at them.
void writeFile(const fs::path& file, std::size_t size, char fill) {
    std::ofstream(file, std::ios::binary) << std::string(size, fill);
}

TEST(LogTimestamp, InternetDateTimeInLocalTime) {
    // Two seconds before the new year, so that an offset can move the year as well as the hour:
    // one hour east gives 00:59:58 on 1 January 2027, while 9:30 west gives 14:29:58 on the same
    // day.
    const sys_seconds moment = sys_days{year{2026} / 12 / 31} + hours{23} + minutes{59} + seconds{58};
    struct Case {
        // Seconds east of UTC, negative to the west. Zero is written as Z, not as +00:00.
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
    // The fraction is cut off, not rounded: 58.999 s stays 58.
    EXPECT_EQ(internetDateTime(moment + milliseconds{999}, 0), "2026-12-31T23:59:58Z") << "no fractions";
}

TEST(Log, FirstCallCreatesTheFileWithOneLine) {
    fake::FakePlatform fake;
    fake.clock.utcOffset = 3600;
    log("launch 0.1.0");
    EXPECT_EQ(contents(fake.logFile()), "2026-12-31T06:29:00+01:00 launch 0.1.0\n");
}

TEST(LogText, EachMessageIsOneLineWithItsControlsVisible) {
    struct Case {
        // A std::string rather than a C string, because the case with a NUL byte needs its length
        // of 8; a C string would end after its first three letters.
        std::string message;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"rate 60", "rate 60"},
        {"caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8C\xBF", "caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8C\xBF"},
        {"wallpaperView=wide\n2027-01-01T00:00:00Z forged: quit",
         "wallpaperView=wide\\n2027-01-01T00:00:00Z forged: quit"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
        {"next line \xC2\x85, csi \xC2\x9B, nbsp \xC2\xA0", "next line \\u0085, csi \\u009b, nbsp \xC2\xA0"},
        {"line\xE2\x80\xA8separator\xE2\x80\xA9paragraph", "line\\u2028separator\\u2029paragraph"},
        {"C:\\new", "C:\\\\new"},
        {"latin-1 caf\xE9", "latin-1 caf\\xe9"},
        {"stray \x80 and \xBF", "stray \\x80 and \\xbf"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80"},
        {"cut short \xE2\x98", "cut short \\xe2\\x98"},
        {"cut then newline \xE2\n", "cut then newline \\xe2\\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(logText(c.message), c.expected) << c.message;
}

TEST(Log, ALineFromAnyMessageIsOneLine) {
    fake::FakePlatform fake;
    log("");
    // Left as it is, the newline would start what looks like a second entry with a timestamp of
    // its own.
    log("view wallpaperView=wide\n2027-01-01T00:00:00Z forged: quit");
    log("caf\xC3\xA9 \xE2\x98\x95");
    EXPECT_EQ(contents(fake.logFile()),
              "2026-12-31T05:29:00Z \n"
              "2026-12-31T05:29:00Z view wallpaperView=wide\\n2027-01-01T00:00:00Z forged: quit\n"
              "2026-12-31T05:29:00Z caf\xC3\xA9 \xE2\x98\x95\n");
}

// The file may grow only to `limit` bytes while this lives: writes past it fail as on a full disk
// (EFBIG rather than ENOSPC), a write that crosses it is cut short.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t limit) {
        // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that
        // an oversized write returns an error instead.
        ignoredSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without special rights. The limit holds for the whole process, so an
        // object of this class should live briefly.
        limited.rlim_cur = rlim_t(limit);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    // Undone in reverse: the limit goes back first, so there is no moment at which the low limit
    // and the fatal signal are both in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, ignoredSignal_);
    }

private:
    rlimit saved_ = {};
    void (*ignoredSignal_)(int) = nullptr;
};

TEST(Log, ALineTheDiskCannotHoldLeavesNoPartBehindAndTheNextLineSaysSo) {
    fake::FakePlatform fake;
    log("first");
    const std::string before = contents(fake.logFile());
    {
        // The first line takes 27 bytes, so the file may reach 37. The next line needs 41, and
        // only its first ten, the date, get in before the write is cut short.
        const FileSizeLimit full(before.size() + 10);
        log("action screens span"); // its first ten bytes fit
        log("rate 60");
        // The ten bytes that did get in have to be taken out again; otherwise the next line would
        // be joined to a loose date.
        EXPECT_EQ(contents(fake.logFile()), before) << "nothing of either line stays";
    }
    log("action screens each");
    log("rate 30");
    // Both lost lines are reported once, ahead of the first line that fits. The count then starts
    // afresh, so the last line comes without a report.
    EXPECT_EQ(contents(fake.logFile()), before + "2026-12-31T05:29:00Z 2 earlier lines of the log could not be written "
                                                 "(File too large)\n"
                                                 "2026-12-31T05:29:00Z action screens each\n"
                                                 "2026-12-31T05:29:00Z rate 30\n");
}

TEST(Log, ALogThatCannotBeOpenedIsSaidOnceOnStderrAndItsLostLinesCounted) {
    struct Case {
        const char* kind;
        std::function<void(const fs::path&, const fs::path& outside)> make;
        const char* why;
    };
    const auto link = [](const fs::path& file, const fs::path& outside) { fs::create_symlink(outside, file); };
    const auto folder = [](const fs::path& file, const fs::path&) { fs::create_directories(file / "in the way"); };
    const auto noFolder = [](const fs::path& file, const fs::path&) { fs::remove_all(file.parent_path()); };
    const Case cases[] = {
        {"a link", link, "it is a link, which the log does not follow"},
        {"a folder", folder, "it is a folder"},
        {"no folder", noFolder, "its folder is missing"},
    };
    for (const auto& c : cases) {
        fake::FakePlatform fake;
        const fs::path outside = fake.folders.root / "mine.txt";
        // The target of the link exists and has known contents, so that a write through the link
        // would be visible.
        writeFile(outside, 4, 'm');
        c.make(fake.logFile(), outside);
        testing::internal::CaptureStderr();
        log("lost");
        log("lost too");
        // Two lines were lost, but the message may appear only once.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "velmo: the log " + fake.logFile().string() + " cannot be written: " + c.why +
                            "; its lines are lost\n")
            << c.kind;
        EXPECT_EQ(contents(outside), "mmmm") << c.kind;

        // Removes whichever obstacle the case made. A link is removed itself and its target left
        // alone; where there is nothing, nothing happens.
        fs::remove_all(fake.logFile());
        fs::create_directories(fake.folders.logFolder());
        log("back");
        EXPECT_EQ(contents(fake.logFile()), std::string("2026-12-31T05:29:00Z 2 earlier lines of the log could not be "
                                                        "written (") +
                                                c.why + ")\n2026-12-31T05:29:00Z back\n")
            << c.kind;
    }
}

TEST(Log, RotatesOnlyAFileLargerThanTheThreshold) {
    fake::FakePlatform fake;
    const fs::path oldLog = fake.folders.logFolder() / "Velmo.old.log";
    const std::string line = "2026-12-31T05:29:00Z next\n";

    // The size is judged before the line is added. Exactly 1,000,000 bytes is not yet too large,
    // so the file grows by the 26 bytes of the line; one byte more and it is moved aside.
    writeFile(fake.logFile(), 1'000'000, 'a');
    log("next");
    EXPECT_EQ(fs::file_size(fake.logFile()), 1'000'000 + line.size()) << "exactly at the threshold: appended";
    EXPECT_FALSE(fs::exists(oldLog));

    // An older generation with other contents shows that the move replaces it and does not append
    // to it.
    writeFile(oldLog, 10, 'o');
    writeFile(fake.logFile(), 1'000'001, 'b');
    log("next");
    EXPECT_EQ(contents(fake.logFile()), line);
    EXPECT_EQ(contents(oldLog), std::string(1'000'001, 'b')) << "the previous old generation is replaced";
}

TEST(Log, MissingFolderLosesTheLineAndCreatesNothing) {
    fake::FakePlatform fake;
    // The log creates its file but not the folders above it.
    fake.folders.logs = fake.folders.root / "missing" / "state";
    log("lost");
    EXPECT_FALSE(fs::exists(fake.folders.root / "missing"));
}

TEST(Log, UsesTheDisplayNameOrVelmo) {
    fake::FakePlatform fake;
    fake.bundle.displayName = "Leafy Wall";
    log("named");
    EXPECT_TRUE(fs::exists(fake.folders.logFolder() / "Leafy Wall.log"));

    // The name is looked up on each call, so a change takes effect with the next line, in another
    // file.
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
    // Only what follows the last slash counts. When that is empty, or is just two dots, the file
    // falls back to the name Velmo.
    const Case cases[] = {
        {outside.string() + "/Evil", "Evil.log"},
        {"../../Evil", "Evil.log"},
        {"Leafy/", "Velmo.log"},
        {"..", "Velmo.log"},
        {"/", "Velmo.log"},
        {"", "Velmo.log"},
    };
    // The folder must exist, or a write into it would fail for that reason and the check below
    // would prove nothing.
    fs::create_directories(outside);
    for (const auto& [name, file] : cases) {
        fake.bundle.displayName = name;
        log("named");
        EXPECT_TRUE(fs::exists(fake.folders.logFolder() / file)) << name;
        // Several cases expect the same file, so each has to start without it.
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
    // When the move fails, the line is kept at the cost of the size: the file now has 1,000,027
    // bytes.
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
    // Blocks the move to the old generation, so that the large file also takes the path on which
    // rotation fails.
    fs::create_directories(fake.folders.logFolder() / "Velmo.old.log" / "in the way");
    // One size below the threshold and one above it.
    for (const std::size_t size : {std::size_t{10}, std::size_t{1'100'000}}) {
        writeFile(outside / "photo.jpg", size, 'p');
        // Removes the link of the previous round, not its target; a link cannot be created where
        // one already exists.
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
