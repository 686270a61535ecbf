/*
 * Tests starting at login through an XDG autostart entry, first the Exec line alone and then the
 * entry file around it. The line tests quote a path and read the program back; the fixture tests
 * register, query and unregister in a temporary autostart folder and compare status() with what is
 * on disk. GIO and desktop-file-validate act as outside judges of the written entry, so the
 * validator has to be installed where these tests run.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include "platform/gtk/autostart/xdg_autostart_entry.hpp"
#include "platform/gtk/autostart/xdg_autostart_login_items.hpp"
#include "temporary_folder.hpp"

namespace velmo::gtk {
namespace {

using platform::LoginItemStatus;

struct QuotingCase {
    std::string path;
    std::string quoted;
};

TEST(AutostartExecLine, QuotesReservedCharactersAsTheDesktopEntrySpecificationRequires) {
    // Inside double quotes a quote, backslash, dollar sign or backtick takes a backslash, and a
    // percent sign is doubled because a single one begins a field code. The last case shows that
    // other reserved characters need the surrounding quotes and nothing more.
    const QuotingCase cases[] = {
        {"/usr/bin/velmo", R"("/usr/bin/velmo")"},
        {"/opt/My Apps/velmo", R"("/opt/My Apps/velmo")"},
        {R"(/tmp/say "hi"/velmo)", R"("/tmp/say \"hi\"/velmo")"},
        {"/tmp/$HOME/`id`/velmo", R"("/tmp/\$HOME/\`id\`/velmo")"},
        {R"(/tmp/back\slash/velmo)", R"("/tmp/back\\slash/velmo")"},
        {"/tmp/100%/velmo", R"("/tmp/100%%/velmo")"},
        {"/tmp/it's;&|<>~*?#()/velmo", R"("/tmp/it's;&|<>~*?#()/velmo")"},
    };
    for (const auto& [path, quoted] : cases) {
        EXPECT_EQ(quoteExecArgument(path), quoted) << path;
        // Reading the line back must undo the quoting exactly; otherwise status() could not
        // recognise an entry that registerItem wrote itself.
        EXPECT_EQ(execLineProgram(autostartExecLine(path)), std::filesystem::path(path)) << path;
    }
}

TEST(AutostartExecLine, MarksTheLaunchAndReadsBackThroughEnv) {
    EXPECT_EQ(autostartExecLine("/usr/bin/velmo"), R"(env VELMO_LAUNCHED_AT_LOGIN=1 "/usr/bin/velmo")");
    // The reader skips env and its assignments and stops at the program, leaving out its
    // arguments. Where no program can be read, as with an open quote or assignments alone, it
    // gives none.
    EXPECT_EQ(execLineProgram("env A=1 B=2 /usr/bin/velmo --flag"), std::filesystem::path("/usr/bin/velmo"));
    EXPECT_EQ(execLineProgram("/usr/bin/velmo"), std::filesystem::path("/usr/bin/velmo"));
    EXPECT_EQ(execLineProgram(R"("unterminated)"), std::nullopt);
    EXPECT_EQ(execLineProgram("env A=1"), std::nullopt);
}

class AutostartLoginItems : public TemporaryFolderTest {
protected:
    // SetUp does not create this folder here, so registering for the first time also has to make
    // it.
    std::filesystem::path autostart() const { return folder_ / "autostart"; }

    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Puts a hand-written entry where status() looks for it. The file name must match the one
    // XdgAutostartLoginItems uses, or the cases would all read as not registered.
    void writeEntry(const std::string& text) {
        std::filesystem::create_directories(autostart());
        std::ofstream(autostart() / "app.velmo.wallpaper.desktop") << text;
    }

    // The space and the quotes make the entry tests pass through the quoting too. Nothing is
    // created at this path: registering does not need the program to exist.
    const std::filesystem::path executable_ = R"(/opt/Velmo "beta" 2/bin/velmo)";
};

TEST_F(AutostartLoginItems, RegisteringWritesAnEntryThatStartsThisExecutableAtLogin) {
    XdgAutostartLoginItems items(executable_, "Velmo", autostart());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(items.registerItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);

    const auto text = contents(items.entryFile());
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Type=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Velmo\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Icon=app.velmo.wallpaper\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Comment="), std::string::npos) << text;
    // The single quotes keep the shell from splitting the path. Status 0 means the validator ran
    // and found no error.
    const std::string validate = "desktop-file-validate '" + items.entryFile().string() + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0) << text;
    // The key file's own escaping doubles the backslashes that quote the argument.
    EXPECT_NE(text.find(R"(Exec=env VELMO_LAUNCHED_AT_LOGIN=1 "/opt/Velmo \\"beta\\" 2/bin/velmo")"
                        "\n"),
              std::string::npos)
        << text;

    EXPECT_EQ(items.registerItem(), std::nullopt) << "registering again rewrites the entry";
    EXPECT_EQ(items.unregisterItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(std::filesystem::exists(items.entryFile()));
    EXPECT_EQ(items.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
}

// A desktop reads TryExec to skip an entry whose program is gone (a removed package), as GIO does.
TEST_F(AutostartLoginItems, TheEntryIsSkippedOnceTheExecutableItStartsIsGone) {
    const auto executable = folder_ / R"(Velmo "beta" 2)" / "velmo";
    std::filesystem::create_directories(executable.parent_path());
    std::ofstream(executable) << "#!/bin/sh\n";
    // GIO accepts a TryExec program only if it can be executed, so the script needs its execute
    // permission for the entry to load at first.
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    XdgAutostartLoginItems items(executable, "Velmo", autostart());
    ASSERT_EQ(items.registerItem(), std::nullopt);

    GDesktopAppInfo* installed = g_desktop_app_info_new_from_filename(items.entryFile().c_str());
    ASSERT_NE(installed, nullptr) << contents(items.entryFile());
    // GIO undoes the key file's escaping, so the value is compared with the plain path. TryExec,
    // unlike Exec, carries no quoting of its own. The returned string belongs to the caller.
    gchar* tryExec = g_desktop_app_info_get_string(installed, "TryExec");
    EXPECT_STREQ(tryExec, executable.c_str());
    g_free(tryExec);
    g_object_unref(installed);

    std::filesystem::remove(executable);
    // GIO gives no app info for an entry whose TryExec program cannot be found, which is how a
    // desktop comes to skip it.
    EXPECT_EQ(g_desktop_app_info_new_from_filename(items.entryFile().c_str()), nullptr) << contents(items.entryFile());
}

TEST_F(AutostartLoginItems, OnlyAnEntryThatStartsThisExecutableAndIsSwitchedOnCountsAsEnabled) {
    struct Case {
        const char* extra;
        const char* exec;
        LoginItemStatus status;
    };
    // The entry counts by its program and its switches: the launch marker may be missing and
    // Hidden=false changes nothing, while another path, an unreadable Exec line or either off
    // switch makes it not registered.
    const Case cases[] = {
        {"", "env VELMO_LAUNCHED_AT_LOGIN=1 /usr/bin/velmo", LoginItemStatus::enabled},
        {"", "/usr/bin/velmo", LoginItemStatus::enabled},
        {"Hidden=true\n", "/usr/bin/velmo", LoginItemStatus::notRegistered},
        {"X-GNOME-Autostart-enabled=false\n", "/usr/bin/velmo", LoginItemStatus::notRegistered},
        {"Hidden=false\n", "/usr/bin/velmo", LoginItemStatus::enabled},
        {"", "/usr/local/bin/velmo", LoginItemStatus::notRegistered},
        {"", "\"/usr/bin/velmo", LoginItemStatus::notRegistered},
    };
    XdgAutostartLoginItems items("/usr/bin/velmo", "Velmo", autostart());
    for (const auto& [extra, exec, status] : cases) {
        writeEntry(std::string("[Desktop Entry]\nType=Application\nName=Velmo\n") + extra + "Exec=" + exec + "\n");
        EXPECT_EQ(items.status(), status) << extra << exec;
    }
    // A file that cannot be parsed reads as not registered rather than as a failure.
    writeEntry("not a key file");
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
}

TEST_F(AutostartLoginItems, FailuresAreReportedWithTheSystemsDescription) {
    XdgAutostartLoginItems items(executable_, "Velmo", autostart());
    // A plain file in the folder's place makes creating the entry fail for every user, root
    // included, which removed permissions would not.
    std::ofstream(autostart()) << "a file where the folder belongs";
    const auto registering = items.registerItem();
    ASSERT_TRUE(registering.has_value());
    EXPECT_EQ(registering->urlError, std::nullopt);
    EXPECT_NE(registering->localizedDescription.find(autostart().string()), std::string::npos)
        << registering->localizedDescription;
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);

    std::filesystem::remove(autostart());
    // A folder with something in it stands where the entry file belongs. A plain remove refuses
    // it, whereas it would delete a file or an empty folder.
    std::filesystem::create_directories(items.entryFile() / "occupied");
    const auto unregistering = items.unregisterItem();
    ASSERT_TRUE(unregistering.has_value());
    EXPECT_EQ(unregistering->urlError, std::nullopt);
    EXPECT_FALSE(unregistering->localizedDescription.empty());
}

} // namespace
} // namespace velmo::gtk
