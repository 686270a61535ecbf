#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "glib_test_support.hpp"
#include "platform/gtk/runtime/key_file_defaults.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;
using platform::PropertyValue;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<fs::path> keptAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("defaults.ini.corrupt-")) found.push_back(entry.path());
    return found;
}

class KeyFileDefaultsTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "velmo" / "defaults.ini";
};

TEST_F(KeyFileDefaultsTest, EveryValueComesBackFromTheFileWithItsOwnType) {
    const std::vector<std::pair<std::string, PropertyValue>> values = {
        {"flag", PropertyValue{true}},
        {"off", PropertyValue{false}},
        {"count", PropertyValue{std::int64_t{-5}}},
        {"big", PropertyValue{std::int64_t{1} << 40}},
        {"ratio", PropertyValue{0.25}},
        {"text", PropertyValue{std::string("spaces, [brackets] = signs;\nand a line feed")}},
        {"empty", PropertyValue{std::string()}},
        {"looks like a flag", PropertyValue{std::string("true")}},
    };
    {
        KeyFileDefaults defaults(file); // the folder does not exist yet
        for (const auto& [key, value] : values) defaults.setObject(key, value);
    }
    KeyFileDefaults reread(file);
    for (const auto& [key, value] : values) {
        const auto stored = reread.objectForKey(key);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->index(), value.index()) << key;
        EXPECT_EQ(*stored, value) << key;
    }
    EXPECT_FALSE(reread.objectForKey("never set"));
}

TEST_F(KeyFileDefaultsTest, ANewValueReplacesTheOldOneWhateverItsTypeAndRemovalSticks) {
    {
        KeyFileDefaults defaults(file);
        defaults.setObject("wallpaperView", PropertyValue{std::int64_t{3}});
        defaults.setObject("wallpaperView", PropertyValue{std::string("night")});
        defaults.setBool("wallpaperPaused", true);
        defaults.removeObject("wallpaperPaused");
    }
    KeyFileDefaults reread(file);
    EXPECT_EQ(reread.stringForKey("wallpaperView"), "night");
    EXPECT_FALSE(reread.objectForKey("wallpaperPaused"));
    EXPECT_EQ(contentsOf(file).find("Integer"), std::string::npos);
}

TEST_F(KeyFileDefaultsTest, AFileWrittenByHandIsReadByKeyNameWithEachKeysType) {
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
    };
    for (const auto& [name, text] : cases) {
        write(file, text);
        KeyFileDefaults defaults(file);
        EXPECT_EQ(defaults.loadProblem(), std::nullopt) << name;
        EXPECT_EQ(defaults.objectForKey("wallpaperView"), PropertyValue{std::string("wide")}) << name;
        EXPECT_EQ(defaults.objectForKey("wallpaperPaused"), PropertyValue{true}) << name;
        EXPECT_EQ(defaults.objectForKey("skipOnNote"), PropertyValue{true}) << name;
        EXPECT_TRUE(keptAside(file.parent_path()).empty()) << name;
    }
}

TEST_F(KeyFileDefaultsTest, TextThatLooksLikeAnotherTypeStaysTextForATextKey) {
    write(file, "wallpaperView=1\nwallpaperPaused=maybe\nupdateLastCheck=1798700000\n");
    KeyFileDefaults defaults(file);
    EXPECT_EQ(defaults.stringForKey("wallpaperView"), "1");
    EXPECT_FALSE(defaults.objectForKey("wallpaperPaused")) << "not a Boolean: as if absent";
    EXPECT_EQ(defaults.objectForKey("updateLastCheck"), PropertyValue{std::int64_t{1798700000}});
}

TEST_F(KeyFileDefaultsTest, SavingKeepsEveryHandWrittenSettingInTheDocumentedForm) {
    write(file, "wallpaperView=wide\n[Boolean]\nskipOnNote=true\n");
    KeyFileDefaults(file).setBool("wallpaperPaused", true);
    EXPECT_EQ(contentsOf(file), "[Settings]\nwallpaperView=wide\nskipOnNote=true\nwallpaperPaused=true\n");
    KeyFileDefaults reread(file);
    EXPECT_EQ(reread.stringForKey("wallpaperView"), "wide");
    EXPECT_TRUE(reread.boolForKey("skipOnNote"));
    EXPECT_TRUE(reread.boolForKey("wallpaperPaused"));
}

TEST_F(KeyFileDefaultsTest, ASettingsFileThatIsALinkKeepsItsLinkAndItsTargetIsWritten) {
    const fs::path dotfiles = folder.path() / "dotfiles";
    const fs::path target = dotfiles / "velmo.ini";
    write(target, "wallpaperView=wide\n");
    fs::create_directories(file.parent_path());
    fs::create_symlink("../dotfiles/velmo.ini", file);

    KeyFileDefaults(file).setBool("skipOnNote", true);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/velmo.ini");
    EXPECT_NE(contentsOf(target).find("skipOnNote=true"), std::string::npos);
    EXPECT_NE(contentsOf(target).find("wallpaperView=wide"), std::string::npos);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dotfiles)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"velmo.ini"}) << "the temporary file was renamed over the target";
}

TEST_F(KeyFileDefaultsTest, AnUnreadableLinkedFileIsKeptAsideBesideItsTargetAndTheLinkStays) {
    const fs::path target = folder.path() / "dotfiles" / "velmo.ini";
    write(target, "not a key file\n");
    fs::create_directories(file.parent_path());
    fs::create_symlink(target, file);

    KeyFileDefaults defaults(file);
    ASSERT_EQ(keptAside(file.parent_path()).size(), 0u);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        if (entry.path().filename().string().starts_with("velmo.ini.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contentsOf(aside.front()), "not a key file\n");

    defaults.setBool("skipOnNote", true);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(KeyFileDefaults(target).boolForKey("skipOnNote"));
}

TEST_F(KeyFileDefaultsTest, AnUnreadableFileIsKeptAsideAndTheSettingsStartEmpty) {
    const std::string garbage = "this is [not a key file\n\xff\xfe";
    write(file, garbage);
    KeyFileDefaults defaults(file);
    EXPECT_FALSE(defaults.objectForKey("skipOnNote"));
    const auto aside = keptAside(file.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contentsOf(aside.front()), garbage);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(defaults.loadProblem(),
              "the settings file " + file.string() + " could not be read; it was kept as " + aside.front().string());

    defaults.setBool("skipOnNote", true);
    EXPECT_TRUE(KeyFileDefaults(file).boolForKey("skipOnNote"));
    EXPECT_EQ(contentsOf(aside.front()), garbage);
}

TEST_F(KeyFileDefaultsTest, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    fs::create_directories(file); // a folder where the file should be: it can be neither read nor replaced
    KeyFileDefaults defaults(file);
    defaults.setBool("skipOnNote", true);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(keptAside(file.parent_path()).empty());
    EXPECT_TRUE(defaults.boolForKey("skipOnNote")); // kept for this run
}

TEST_F(KeyFileDefaultsTest, AChangeThatCannotBeWrittenIsLoggedAndHoldsForThisRun) {
    std::vector<std::string> logged;
    KeyFileDefaults defaults(file, [&](std::string_view line) { logged.emplace_back(line); });
    write(file.parent_path(), "a file where the settings folder should be");
    defaults.setBool("skipOnNote", true);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].starts_with("the settings could not be saved: ")) << logged[0];
    EXPECT_TRUE(defaults.boolForKey("skipOnNote"));
}

TEST(DefaultsFile, FollowsXdgConfigHomeOnlyWhenItIsAbsolute) {
    const char* saved = g_getenv("XDG_CONFIG_HOME");
    const std::string restore = saved ? saved : "";
    g_setenv("XDG_CONFIG_HOME", "/somewhere/config", TRUE);
    EXPECT_EQ(defaultsFile(), fs::path("/somewhere/config/velmo/defaults.ini"));
    g_setenv("XDG_CONFIG_HOME", "relative/config", TRUE);
    EXPECT_EQ(defaultsFile(), fs::path(g_get_home_dir()) / ".config/velmo/defaults.ini");
    if (saved) g_setenv("XDG_CONFIG_HOME", restore.c_str(), TRUE);
    else g_unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace velmo::gtk
