/*
 * Checks KeyFileDefaults, a settings store kept in one key file, by preparing that file, opening a
 * store over it and comparing the values, the bytes on disk, the files beside it and the lines
 * logged. Several tests open a second store over the same file, which shows that a value came from
 * disk and not from memory. GLib's key file parser is the reference for SettingsFile::parse and
 * the decode functions. Later tests cover links, file modes, the size limit, what interrupted
 * saves leave behind, and saves that cannot succeed.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "glib_test_support.hpp"
#include "platform/gtk/runtime/key_file_defaults.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that carriage returns and odd bytes compare exactly. A file that cannot be
// opened gives an empty string, so an empty result does not show that the file exists.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first and replaces what the file held. The stream is a temporary that
// closes at the end of its statement, so the whole text is in the file when a store opens it next.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The folder must exist, or the iterator throws. Entries come in no set order, so callers check
// that there is exactly one before they use the first.
std::vector<fs::path> keptAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("defaults.ini.corrupt-")) found.push_back(entry.path());
    return found;
}

class KeyFileDefaultsTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    // Declared after folder because its initializer uses it. Only the temporary folder exists at
    // first; the velmo folder inside it is made by a test's write or by the first save.
    const fs::path file = folder.path() / "velmo" / "defaults.ini";
};

TEST_F(KeyFileDefaultsTest, EveryValueComesBackFromTheFileAsTheTypeItWasWritten) {
    {
        KeyFileDefaults defaults(file); // the folder does not exist yet
        defaults.setBool("flag", true);
        defaults.setBool("off", false);
        defaults.setInteger("count", -5);
        // 2 to the power of 40 does not fit in 32 bits, so a store that narrowed its integers
        // would fail here.
        defaults.setInteger("big", std::int64_t{1} << 40);
    }
    // The store that wrote the values is gone by now, so these answers can come only from the
    // file.
    KeyFileDefaults reread(file);
    EXPECT_EQ(reread.boolForKey("flag"), true);
    EXPECT_EQ(reread.boolForKey("off"), false);
    EXPECT_EQ(reread.integerForKey("count"), -5);
    EXPECT_EQ(reread.integerForKey("big"), std::int64_t{1} << 40);
    EXPECT_EQ(reread.boolForKey("never set"), std::nullopt);
    EXPECT_EQ(reread.stringForKey("never set"), std::nullopt);
    EXPECT_EQ(reread.integerForKey("never set"), std::nullopt);
}

TEST_F(KeyFileDefaultsTest, TextIsWrittenAsGLibWritesItAndComesBackUnchanged) {
    const std::string texts[] = {"every",         " leading space", "two\nlines", "tab\tand\rreturn",
                                 "\tleading tab", "back\\slash",    "",           "[brackets] = signs; # not a comment",
                                 "caf\xC3\xA9"};
    for (const auto& text : texts) {
        // Each line makes a store of its own, so the second has to read back what the first one
        // saved.
        KeyFileDefaults(file).setString("text", text);
        EXPECT_EQ(KeyFileDefaults(file).stringForKey("text"), text) << text;
        GKeyFile* glib = g_key_file_new();
        g_key_file_set_string(glib, "Settings", "text", text.c_str());
        // GLib's output includes the group line, so the comparison covers the whole file. A text
        // of two lines, for example, must be stored on one line with its line break escaped.
        g_autofree gchar* written = g_key_file_to_data(glib, nullptr, nullptr);
        g_key_file_free(glib);
        EXPECT_EQ(contentsOf(file), written) << text;
    }
}

TEST_F(KeyFileDefaultsTest, AChangedValueKeepsItsLineAndTheCommentAboveIt) {
    write(file, "# Start paused\nwallpaperPaused=false\n# The view\nwallpaperView=wide\n");
    {
        KeyFileDefaults defaults(file);
        defaults.setBool("wallpaperPaused", true);
        defaults.setInteger("updateLastCheck", 1798700000);
        // Setting the same key again must change the line that the first call added, so the file
        // ends with one updateLastCheck line, holding the later number.
        defaults.setInteger("updateLastCheck", 1798700001);
    }
    // The hand-written file had no group line; the save puts one at the top, leaves the known
    // lines in their order and adds the new key at the end.
    EXPECT_EQ(contentsOf(file), "[Settings]\n# Start paused\nwallpaperPaused=true\n# The view\nwallpaperView=wide\n"
                                "updateLastCheck=1798700001\n");
}

TEST_F(KeyFileDefaultsTest, AFileWrittenByHandIsReadByKeyNameAsTheTypeAskedFor) {
    // However it is laid out, each text must give the same three answers: wide, true and true.
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"no group line", "wallpaperView=wide\nwallpaperPaused=true\nskipOnNote=1\n"},
        {"comments first", "# mine\n\n  wallpaperView = wide\nwallpaperPaused=True\nskipOnNote=yes\n"},
        {"any group", "[Velmo]\nwallpaperView=wide\n[More]\nwallpaperPaused=true\nskipOnNote=true\n"},
        {"a group per type", "[Text]\nwallpaperView=wide\n[Boolean]\nwallpaperPaused=true\nskipOnNote=true\n"},
        {"no group, then groups", "wallpaperView=wide\n[Boolean]\nwallpaperPaused=true\nskipOnNote=true\n"},
        {"later lines win", "wallpaperView=shot\nwallpaperPaused=no\nskipOnNote=on\n[Again]\nwallpaperView=wide\n"
                            "wallpaperPaused = On \r\n"},
    };
    // In the last case wallpaperView is first shot and then wide under another group, and wide
    // wins. Its wallpaperPaused goes from no to On, which reads as true despite the capital, the
    // trailing space and the carriage return.
    for (const auto& [name, text] : cases) {
        write(file, text);
        KeyFileDefaults defaults(file);
        EXPECT_EQ(defaults.loadProblem(), std::nullopt) << name;
        EXPECT_EQ(defaults.stringForKey("wallpaperView"), "wide") << name;
        EXPECT_EQ(defaults.boolForKey("wallpaperPaused"), true) << name;
        EXPECT_EQ(defaults.boolForKey("skipOnNote"), true) << name;
        EXPECT_TRUE(keptAside(file.parent_path()).empty()) << name;
    }
}

TEST_F(KeyFileDefaultsTest, AValueThatDoesNotReadAsTheTypeAskedForIsAbsent) {
    // The C++ literal doubles its backslashes. The escaped line in the file is \stwo\nlines\\,
    // which decodes to a space, two, a line break, lines and one backslash.
    write(file, "wallpaperView=1\nwallpaperPaused=maybe\nupdateLastCheck=1798700000\nescaped=\\stwo\\nlines\\\\\n"
                "badEscape=a\\qb\nhuge=99999999999999999999\nsigned=+12\nspaced=12 \n");
    KeyFileDefaults defaults(file);
    // The file stores no types: the same 1 reads as text, as a number and as true, depending on
    // which getter asks.
    EXPECT_EQ(defaults.stringForKey("wallpaperView"), "1");
    EXPECT_EQ(defaults.integerForKey("wallpaperView"), 1);
    EXPECT_EQ(defaults.boolForKey("wallpaperView"), true);
    EXPECT_EQ(defaults.boolForKey("wallpaperPaused"), std::nullopt) << "not a Boolean: as if absent";
    EXPECT_EQ(defaults.stringForKey("wallpaperPaused"), "maybe");
    EXPECT_EQ(defaults.integerForKey("updateLastCheck"), 1798700000);
    EXPECT_EQ(defaults.stringForKey("escaped"), " two\nlines\\");
    // One bad escape makes the whole text absent; it does not come back partly decoded.
    EXPECT_EQ(defaults.stringForKey("badEscape"), std::nullopt);
    // The largest 64-bit signed integer is 9223372036854775807, which has 19 digits; this value
    // has 20.
    EXPECT_EQ(defaults.integerForKey("huge"), std::nullopt) << "does not fit";
    EXPECT_EQ(defaults.integerForKey("signed"), 12);
    // A single trailing space is enough to refuse a number, whereas a Boolean may have one after
    // it.
    EXPECT_EQ(defaults.integerForKey("spaced"), std::nullopt);
}

// The file's rules are GLib's key files': what GLib reads, the settings read the same, and what it
// refuses, they refuse.
TEST(SettingsFileText, ReadsWhatGLibsKeyFilesReadAndRefusesWhatTheyRefuse) {
    const char* texts[] = {
        "[S]\nk=v\n",   "[a b]\nk=1\n",      "  [g]  \n k = v  w \n", "[S]\na b=1\n",
        "[S]\nk=v\r\n", "[S]\nk=1\nk=2\n",   "[S]\n#c\n\nk=1\n#t",    "[S]\nk[C]=1\n",
        "[S]\nk=\\x\n", "[S]\nk==\n",        "[S]\n\tk\t=\t\n",       "[]\nk=1\n",
        "[S]\n=x\n",    "[S]\nk]=x\n",       "[S]\nk[=x\n",           "[g]x\nk=1\n",
        "[S]\nk\n",     "[S]\nk[e n]=1\n",   "[S]\na[b]c=1\n",        "[S\x01]\nk=1\n",
        "[S]\n[T\n",    "[S]\nk =1\n k=2\n",
    };
    for (const char* text : texts) {
        GKeyFile* glib = g_key_file_new();
        const bool glibReads = g_key_file_load_from_data(glib, text, std::strlen(text), G_KEY_FILE_NONE, nullptr);
        const auto ours = SettingsFile::parse(text);
        // Both sides must agree on whether the text parses at all. Values are compared only when
        // both accept it, since a refused text has none.
        EXPECT_EQ(ours.has_value(), glibReads) << text;
        if (ours && glibReads) {
            g_auto(GStrv) groups = g_key_file_get_groups(glib, nullptr);
            for (gchar** group = groups; *group; ++group) {
                g_auto(GStrv) keys = g_key_file_get_keys(glib, *group, nullptr, nullptr);
                for (gchar** key = keys; *key; ++key) {
                    g_autofree gchar* value = g_key_file_get_value(glib, *group, *key, nullptr);
                    // The lookup takes the key without its group. A new text with one key in two
                    // groups would therefore have GLib's value for each group compared with a
                    // single answer.
                    ASSERT_NE(ours->value(*key), nullptr) << text << " " << *key;
                    EXPECT_EQ(*ours->value(*key), value) << text << " " << *key;
                }
            }
        }
        g_key_file_free(glib);
    }
}

TEST(SettingsFileText, ValuesDecodeAsGLibDecodesThem) {
    const char* values[] = {"plain",  "\\stwo\\sspaces",
                            "a\\nb",  "tab\\there",
                            "cr\\r",  "back\\\\slash",
                            "bad\\q", "end\\",
                            "12",     "-7",
                            "+3",     "1x",
                            "",       " 5",
                            "TRUE",   "Yes",
                            "off",    "2"};
    for (const char* value : values) {
        const std::string text = std::string("[S]\nk=") + value + "\n";
        GKeyFile* glib = g_key_file_new();
        // A bad escape does not stop a file from loading; it is refused only when the value is
        // decoded. So each value must get past this point, even the ones that decodeText then
        // rejects.
        ASSERT_TRUE(g_key_file_load_from_data(glib, text.data(), text.size(), G_KEY_FILE_NONE, nullptr));
        const std::string stored = *SettingsFile::parse(text)->value("k");

        GError* error = nullptr;
        g_autofree gchar* glibText = g_key_file_get_string(glib, "S", "k", &error);
        EXPECT_EQ(decodeText(stored).has_value(), error == nullptr) << value;
        if (!error) {
            EXPECT_EQ(decodeText(stored), glibText) << value;
        }
        // The error serves as GLib's verdict for each getter and has to be null again before the
        // next call, or a refusal would carry over to the following check.
        g_clear_error(&error);

        // GLib returns 0 when it refuses a number, so the error, not the result, tells a refusal
        // from a stored 0.
        const gint64 glibNumber = g_key_file_get_int64(glib, "S", "k", &error);
        EXPECT_EQ(decodeInteger(stored).has_value(), error == nullptr) << value;
        if (!error) {
            EXPECT_EQ(decodeInteger(stored), glibNumber) << value;
        }
        g_clear_error(&error);

        const gboolean glibFlag = g_key_file_get_boolean(glib, "S", "k", &error);
        // Beyond GLib's words, a person may write yes/no, on/off in any case.
        if (!error) {
            EXPECT_EQ(decodeBoolean(stored), bool(glibFlag)) << value;
        }
        g_clear_error(&error);
        g_key_file_free(glib);
    }
}

TEST_F(KeyFileDefaultsTest, AFileLargerThanASettingsFileIsKeptAsideUnread) {
    // This line is 21 bytes. With a limit of 1 MiB, or 1,048,576 bytes, 49,932 of them fit and
    // make 1,048,572 bytes; one more makes 1,048,593, which is too large.
    const std::string line = "wallpaperPaused=true\n";
    std::string fits;
    while (fits.size() + line.size() <= largestSettingsFile) fits += line;
    write(file, fits);
    EXPECT_EQ(KeyFileDefaults(file).boolForKey("wallpaperPaused"), true) << "at the limit: read";

    write(file, fits + line);
    KeyFileDefaults defaults(file);
    EXPECT_EQ(defaults.boolForKey("wallpaperPaused"), std::nullopt);
    const auto aside = keptAside(file.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    // The size shows that the file went aside whole, with nothing cut off at the limit.
    EXPECT_EQ(fs::file_size(aside.front()), fits.size() + line.size());
    EXPECT_EQ(defaults.loadProblem(), "the settings file " + file.string() +
                                          " is larger than a settings file can be (1 MiB); it was kept as " +
                                          aside.front().string());
}

TEST_F(KeyFileDefaultsTest, SavingKeepsEveryHandWrittenSettingInTheDocumentedForm) {
    write(file, "wallpaperView=wide\n[Boolean]\nskipOnNote=true\n");
    // One change rewrites the file in a single group: the key that stood before any group and the
    // one under [Boolean] both end up under [Settings], in their old order, with the new key last.
    KeyFileDefaults(file).setBool("wallpaperPaused", true);
    EXPECT_EQ(contentsOf(file), "[Settings]\nwallpaperView=wide\nskipOnNote=true\nwallpaperPaused=true\n");
    KeyFileDefaults reread(file);
    EXPECT_EQ(reread.stringForKey("wallpaperView"), "wide");
    EXPECT_EQ(reread.boolForKey("skipOnNote"), true);
    EXPECT_EQ(reread.boolForKey("wallpaperPaused"), true);
}

TEST_F(KeyFileDefaultsTest, ASettingsFileThatIsALinkKeepsItsLinkAndItsTargetIsWritten) {
    const fs::path dotfiles = folder.path() / "dotfiles";
    const fs::path target = dotfiles / "velmo.ini";
    write(target, "wallpaperView=wide\n");
    fs::create_directories(file.parent_path());
    // A relative link is resolved from the folder it stands in, here velmo, so it leads to the
    // dotfiles folder beside it. The save must keep this text as it is and not turn it into an
    // absolute path.
    fs::create_symlink("../dotfiles/velmo.ini", file);

    KeyFileDefaults(file).setBool("skipOnNote", true);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/velmo.ini");
    EXPECT_NE(contentsOf(target).find("skipOnNote=true"), std::string::npos);
    EXPECT_NE(contentsOf(target).find("wallpaperView=wide"), std::string::npos);
    // A save that left its temporary file next to the target would show up here as a second name.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dotfiles)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"velmo.ini"}) << "the temporary file was renamed over the target";
}

// Only a settings file Velmo can read is written through a link; any other target (a photo, nothing,
// a folder, a file its mode keeps from being read) is left as it is, and the link itself goes aside.
TEST_F(KeyFileDefaultsTest, ALinkToWhatIsNotASettingsFileIsMovedAsideAndItsTargetIsLeftAlone) {
    const fs::path dotfiles = folder.path() / "dotfiles";
    const std::string photo = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    struct Case {
        const char* name;
        // Called inside the loop and not while the table is built, because each pass first deletes
        // everything the folder held.
        std::function<fs::path()> makeTarget;
    };
    const Case cases[] = {
        {"a photo",
         [&] {
             write(dotfiles / "photo.png", photo);
             return dotfiles / "photo.png";
         }},
        {"nothing", [&] { return dotfiles / "missing.ini"; }},
        {"a folder",
         [&] {
             fs::create_directories(dotfiles / "folder");
             return dotfiles / "folder";
         }},
        {"a file its mode keeps from being read",
         [&] {
             write(dotfiles / "secret.ini", "skipOnNote=true\n");
             // Root can open a file whatever its mode, so when run as root this case passes only
             // if the store looks at the mode itself.
             fs::permissions(dotfiles / "secret.ini", fs::perms::none);
             return dotfiles / "secret.ini";
         }},
    };
    for (const auto& [name, makeTarget] : cases) {
        // This removes the temporary folder too; the calls below make it again along with the two
        // folders inside it.
        fs::remove_all(folder.path());
        fs::create_directories(file.parent_path());
        fs::create_directories(dotfiles);
        const fs::path target = makeTarget();
        fs::create_symlink(target, file);
        // The status of a missing target has a type of its own, not found, so the same comparison
        // later shows that the save did not create a file there.
        const auto targetBefore = fs::symlink_status(target).type();

        KeyFileDefaults defaults(file);
        const auto aside = keptAside(file.parent_path());
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_TRUE(fs::is_symlink(aside.front())) << name << ": the link itself goes aside";
        EXPECT_EQ(fs::read_symlink(aside.front()), target) << name;
        EXPECT_EQ(defaults.loadProblem(), "the settings file " + file.string() + " is a link to " + target.string() +
                                              ", which is not a settings file Velmo can read; the link was kept as " +
                                              aside.front().string())
            << name;
        // The target with the closed mode does hold skipOnNote=true, so an absent value shows that
        // nothing was taken from it.
        EXPECT_EQ(defaults.boolForKey("skipOnNote"), std::nullopt) << name;

        defaults.setBool("skipOnNote", true);
        // With the link moved aside the name is free, so the save makes a regular file there
        // instead of writing through to the target.
        EXPECT_FALSE(fs::is_symlink(file)) << name;
        EXPECT_EQ(contentsOf(file), "[Settings]\nskipOnNote=true\n") << name;
        EXPECT_EQ(fs::symlink_status(target).type(), targetBefore) << name;
        if (fs::is_regular_file(dotfiles / "photo.png")) {
            EXPECT_EQ(contentsOf(dotfiles / "photo.png"), photo);
        }
        std::vector<fs::path> inDotfiles;
        for (const auto& entry : fs::directory_iterator(dotfiles)) inDotfiles.push_back(entry.path());
        // Expects the target alone, or an empty folder when the target was missing, so a temporary
        // file left there would fail the case.
        EXPECT_EQ(inDotfiles.size(), fs::exists(fs::symlink_status(target)) ? 1u : 0u) << name;
    }
}

// Tests run as root, whom no mode stops from writing: the file's mode is what decides.
TEST_F(KeyFileDefaultsTest, AReadOnlyFileIsReadAndNeverWritten) {
    const fs::path target = folder.path() / "dotfiles" / "velmo.ini";
    for (const fs::path& readOnly : {file, target}) {
        fs::remove_all(folder.path());
        write(readOnly, "wallpaperView=wide\n");
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // On the second pass the read-only file is the target of a link. The problem must still
        // name the path of the link, since that is the settings file the store was given.
        if (readOnly == target) {
            fs::create_directories(file.parent_path());
            fs::create_symlink(target, file);
        }

        KeyFileDefaults defaults(file);
        EXPECT_EQ(defaults.stringForKey("wallpaperView"), "wide");
        EXPECT_EQ(defaults.loadProblem(),
                  "the settings file " + file.string() + " is read-only; choices made in Velmo will not be kept");
        defaults.setBool("skipOnNote", true);
        EXPECT_EQ(defaults.boolForKey("skipOnNote"), true) << "kept for this run";
        EXPECT_EQ(contentsOf(readOnly), "wallpaperView=wide\n");
        EXPECT_EQ(fs::status(readOnly).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The path must still be what it was on each pass, a plain file or a link, and not a new
        // file put in its place.
        EXPECT_EQ(fs::is_symlink(file), readOnly == target);
    }
}

// The names of the files a save creates in the folder, as the kernel reports them.
std::vector<std::string> namesCreatedBy(const fs::path& folder, const std::function<void()>& save) {
    // Nonblocking, so that the read loop below ends when no events are left instead of waiting for
    // more.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch has to be in place before save runs, as earlier events are not reported, and the
    // folder must already exist. IN_CREATE does not report renames, so a temporary file is listed
    // but its move over the settings file is not.
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    save();
    std::vector<std::string> names;
    // The events are read in place through an inotify_event pointer, so the buffer needs that
    // type's alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            // Records differ in length: a fixed header, then len bytes that hold the name and its
            // zero padding. Stepping by both lands on the next record, and the name ends at its
            // first zero byte.
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) names.emplace_back(event->name);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    return names;
}

// What a save that was killed before its rename leaves: the temporary file it made, found by
// watching a real save, with other random tails of the same form.
std::vector<std::string> leftoversOfASave(const fs::path& file) {
    const auto created = namesCreatedBy(file.parent_path(), [&] { KeyFileDefaults(file).setBool("skipOnNote", true); });
    EXPECT_EQ(created.size(), 1u);
    // The checks above only record a failure and go on, so this keeps front from being called on
    // an empty list. The caller then stops at its own assertion.
    if (created.size() != 1) return {};
    const std::string name = created.front();
    // The last 6 characters are the random tail; what remains is the part that Velmo's saves have
    // in common.
    const std::string form = name.substr(0, name.size() - 6);
    // The word backup is also six letters, so after the full form it counts as a tail, while the
    // plain defaults.ini.backup is a person's file and stays.
    return {name, form + "Ab3xY9", form + "QWE123", form + "backup"};
}

// Leftovers may be found in any order, so both the expected and the logged lines are sorted before
// they are compared.
std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Only a name Velmo's saves alone make counts as a leftover: a person's copies beside the file, in
// whatever case or with whatever digits, stay, and so do the tails of six letters and digits that
// older versions gave their temporary files, as those cannot be told from a person's.
TEST_F(KeyFileDefaultsTest, OnlyTheTemporaryFilesOfVelmosOwnSavesAreRemovedAtStartEachSaidInTheLog) {
    write(file, "skipOnNote=true\n");
    const auto leftovers = leftoversOfASave(file);
    ASSERT_FALSE(leftovers.empty());
    const std::string form = leftovers.front().substr(0, leftovers.front().size() - 6);
    // The names built from form each miss in one way: a tail of five characters, a dash in the
    // tail, something after the tail, or another file's name in front.
    const std::vector<std::string> kept = {
        "defaults.ini.Backup", "defaults.ini.2024v1",
        "defaults.ini.bak001", "defaults.ini.ORIG01",
        "defaults.ini.keep12", "defaults.ini.backup",
        "defaults.ini.Ab3xY9", "defaults.ini.corrupt-20261231T101010",
        form + "Ab3xY",        form + "Ab3-Y9",
        form + "Ab3xY9.mine",  "other.ini" + form.substr(std::string("defaults.ini").size()) + "Ab3xY9"};
    // The text breaks off in the middle of a key, as an interrupted save could leave it. The name
    // seen in the real save has to be written again too, since that save renamed its file away.
    for (const auto& name : leftovers) write(file.parent_path() / name, "[Settings]\nskip");
    for (const auto& name : kept) write(file.parent_path() / name, "mine\n");
    // The name has the full form of a leftover, so only its being a link can spare it.
    fs::create_symlink(folder.path() / "elsewhere", file.parent_path() / (form + "Zz9Zz9"));

    std::vector<std::string> logged;
    // Opening the store is what clears the leftovers; no setting has to be changed for it.
    KeyFileDefaults defaults(file, [&](std::string_view line) { logged.emplace_back(line); });
    EXPECT_EQ(defaults.boolForKey("skipOnNote"), true);
    std::vector<std::string> said;
    for (const auto& name : leftovers) {
        EXPECT_FALSE(fs::exists(file.parent_path() / name)) << name;
        said.push_back("removed " + (file.parent_path() / name).string() +
                       ", which a save of the settings left when it was interrupted");
    }
    EXPECT_EQ(sorted(logged), sorted(said));
    for (const auto& name : kept) EXPECT_EQ(contentsOf(file.parent_path() / name), "mine\n") << name;
    EXPECT_TRUE(fs::is_symlink(file.parent_path() / (form + "Zz9Zz9"))) << "only regular files go";
}

// Through a link, the folder of its target is the user's own (a dotfiles folder): nothing there is
// removed, whatever its name; the settings folder itself is still cleared.
TEST_F(KeyFileDefaultsTest, NothingIsRemovedInTheFolderALinkedSettingsFileLivesIn) {
    const fs::path dotfiles = folder.path() / "dotfiles";
    write(dotfiles / "velmo.ini", "wallpaperView=wide\n");
    fs::create_directories(file.parent_path());
    fs::create_symlink("../dotfiles/velmo.ini", file);
    // Saving through a link makes the temporary file beside the target, so the watch is on
    // dotfiles and not on the settings folder.
    const auto created = namesCreatedBy(dotfiles, [&] { KeyFileDefaults(file).setBool("skipOnNote", true); });
    ASSERT_EQ(created.size(), 1u);
    const std::string form = created.front().substr(0, created.front().size() - 6);
    const std::vector<std::string> inDotfiles = {"velmo.ini.Backup", "velmo.ini.2024v1", "velmo.ini.bak001",
                                                 "velmo.ini.Ab3xY9", form + "Ab3xY9"};
    for (const auto& name : inDotfiles) write(dotfiles / name, "mine\n");
    // The same form of name stays in dotfiles but is removed here, so it is the folder that
    // decides, not the name.
    const fs::path leftover = file.parent_path() / (form + "Zz9Zz9");
    write(leftover, "[Settings]\nskip");

    std::vector<std::string> logged;
    KeyFileDefaults defaults(file, [&](std::string_view line) { logged.emplace_back(line); });
    EXPECT_EQ(defaults.stringForKey("wallpaperView"), "wide");
    for (const auto& name : inDotfiles) EXPECT_EQ(contentsOf(dotfiles / name), "mine\n") << name;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(logged, std::vector<std::string>{"removed " + leftover.string() +
                                               ", which a save of the settings left when it was interrupted"});
}

// What Velmo writes, it reads at its next start: a change that would take the file past the size of
// a settings file is not written, and the file stays as it was.
TEST_F(KeyFileDefaultsTest, AChangeThatWouldMakeTheFileTooLargeToReadIsNotWritten) {
    const std::string choice = "wallpaperScreens=span\n"; // 22 bytes, the line the change adds
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool written;
    };
    // With a limit of 1,048,576 bytes the files start at 1,048,554, 1,048,555 and 1,048,556 bytes;
    // the 22 added bytes take them to the limit, one byte past it and two bytes past it.
    const Case cases[] = {
        {"grows to the limit", largestSettingsFile - choice.size(), true},
        {"grows one byte past it", largestSettingsFile - choice.size() + 1, false},
        {"grows 2 bytes past it", 1'048'556, false},
    };
    for (const auto& [name, size, written] : cases) {
        // Comments, then the group line, so that the change is written as one more line at the end.
        const std::string comment = "# a comment of mine.\n", group = "[Settings]\n";
        std::string text;
        while (text.size() + comment.size() + group.size() + 1 <= size) text += comment;
        // A line of # signs fills the file up to the exact size; the 1 is its line break. For
        // 1,048,554 bytes there are 49,930 comments of 21 bytes, then 12 signs, the line break and
        // the 11 bytes of the group line. The loop condition reserves this room, so the unsigned
        // subtraction cannot go below zero.
        text += std::string(size - text.size() - group.size() - 1, '#') + "\n" + group;
        ASSERT_EQ(text.size(), size) << name;
        fs::remove_all(file.parent_path());
        write(file, text);

        std::vector<std::string> logged;
        KeyFileDefaults defaults(file, [&](std::string_view line) { logged.emplace_back(line); });
        ASSERT_EQ(defaults.loadProblem(), std::nullopt) << name;
        defaults.setString("wallpaperScreens", "span");
        if (written) {
            EXPECT_TRUE(contentsOf(file) == text + choice) << name; // not printed: a megabyte
            EXPECT_TRUE(logged.empty()) << name;
            continue;
        }
        // This change is refused as well, so the single line expected in the log shows that the
        // problem is not repeated for each change.
        defaults.setBool("wallpaperPaused", true);
        EXPECT_EQ(defaults.stringForKey("wallpaperScreens"), "span") << name << ": kept for this run";
        EXPECT_TRUE(contentsOf(file) == text) << name << ": as it was";
        EXPECT_EQ(logged, std::vector<std::string>{"the settings file " + file.string() +
                                                   " would grow larger than a settings file can be (1 MiB); it stays"
                                                   " as it was, and choices made in Velmo will not be kept"})
            << name << ": said once";
        // A new store must still accept the file, which is the point of refusing the change.
        EXPECT_EQ(KeyFileDefaults(file).loadProblem(), std::nullopt) << name;
        EXPECT_TRUE(keptAside(file.parent_path()).empty()) << name;
    }
}

TEST_F(KeyFileDefaultsTest, AnUnreadableFileIsKeptAsideAndTheSettingsStartEmpty) {
    // The first line is neither a group, a comment nor a key with a value, and the bytes after it
    // are not valid UTF-8.
    const std::string garbage = "this is [not a key file\n\xff\xfe";
    write(file, garbage);
    KeyFileDefaults defaults(file);
    EXPECT_EQ(defaults.boolForKey("skipOnNote"), std::nullopt);
    const auto aside = keptAside(file.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contentsOf(aside.front()), garbage);
    // The file was moved, not copied, so its name is free for the save below, which must leave the
    // kept file untouched.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(defaults.loadProblem(),
              "the settings file " + file.string() + " could not be read; it was kept as " + aside.front().string());

    defaults.setBool("skipOnNote", true);
    EXPECT_EQ(KeyFileDefaults(file).boolForKey("skipOnNote"), true);
    EXPECT_EQ(contentsOf(aside.front()), garbage);
}

TEST_F(KeyFileDefaultsTest, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    fs::create_directories(file); // a folder where the file should be: it can be neither read nor replaced
    KeyFileDefaults defaults(file);
    defaults.setBool("skipOnNote", true);
    EXPECT_TRUE(fs::is_directory(file));
    // Unlike a file whose text does not parse, a folder is not moved out of the way, so the
    // setting can be held only in memory.
    EXPECT_TRUE(keptAside(file.parent_path()).empty());
    EXPECT_EQ(defaults.boolForKey("skipOnNote"), true); // kept for this run
}

// The new file takes the old one's mode as it is, not as the umask would narrow it.
TEST_F(KeyFileDefaultsTest, ASavedFileKeepsItsModeAndANewOneIsTheUsersAlone) {
    // This umask would narrow the mode rw-rw-r-- set below to rw-r--r--, so a save that relied on
    // the mode given at creation alone would fail. The umask belongs to the whole process, so the
    // old one is put back at the end.
    const mode_t umaskBefore = ::umask(022);
    KeyFileDefaults(file).setBool("skipOnNote", true);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read;
    fs::permissions(file, shared);
    KeyFileDefaults(file).setBool("skipOnNote", false);
    EXPECT_EQ(fs::status(file).permissions(), shared);
    ::umask(umaskBefore);
}

TEST_F(KeyFileDefaultsTest, AChangeThatCannotBeWrittenIsLoggedAndHoldsForThisRun) {
    std::vector<std::string> logged;
    KeyFileDefaults defaults(file, [&](std::string_view line) { logged.emplace_back(line); });
    // Done after the store is opened, so loading meets no trouble and only the save fails: a
    // regular file now has the name of the folder it needs.
    write(file.parent_path(), "a file where the settings folder should be");
    defaults.setBool("skipOnNote", true);
    ASSERT_EQ(logged.size(), 1u);
    // Only the start of the line is checked; the reason that follows it is left open.
    EXPECT_TRUE(logged[0].starts_with("the settings could not be saved: ")) << logged[0];
    EXPECT_EQ(defaults.boolForKey("skipOnNote"), true);
}

TEST(DefaultsFile, IsVelmosFileInTheConfigurationFolder) {
    // The same two steps, velmo and then defaults.ini, that the fixture puts below its temporary
    // folder.
    EXPECT_EQ(defaultsFile("/somewhere/config"), fs::path("/somewhere/config/velmo/defaults.ini"));
}

} // namespace
} // namespace velmo::gtk
