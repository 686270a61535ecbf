/*
 * Checks the note shown when a desktop program's own window covers the wallpaper. The tests report
 * a window class through the window's delegate, move the fake run loop on so that the postponed
 * note can appear, and read it from the fake's list of alerts. They cover its wording for each
 * icon host, its showing once per program, and the stored choice not to see it again.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using testing::RunningApp;

// The first-run note silenced, so that the only note is the one about the icon host.
void silenceFirstRunNote(fake::FakePlatform& f) { f.userDefaults.setBool("skipOnNote", true); }

// Reports the covering program and then gives the run loop time to show the note, which does not
// come from within the report itself.
void hiddenBy(RunningApp& running, const std::string& program) {
    running.window().delegate()->windowIsHiddenByDesktopProgram(program);
    running.fake.runLoop.advance(0.1);
}

TEST(DesktopCoverNote, NamesTheIconHostAndTheOneThingThatLetsTheWallpaperThrough) {
    struct Case {
        const char* windowClass;
        const char* title;
        const char* remedyStart;
    };
    // The class names come with varying capitals, while the title uses the name the program is
    // known by: "Xfdesktop" becomes xfdesktop and "plasmashell" becomes Plasma. Spacefm stands for
    // a host without advice of its own: it keeps its class name and gets the general remedy.
    const Case cases[] = {
        {"Xfdesktop", "Velmo is hidden by xfdesktop", "To see the wallpaper, set xfdesktop's restart style to Never"},
        {"Pcmanfm", "Velmo is hidden by pcmanfm", "To see the wallpaper, start pcmanfm without --desktop"},
        {"pcmanfm-qt", "Velmo is hidden by pcmanfm-qt", "To see the wallpaper, untick Desktop in LXQt's"},
        {"Caja", "Velmo is hidden by caja",
         "To see the wallpaper, run: gsettings set org.mate.background show-desktop-icons false"},
        {"Nemo-desktop", "Velmo is hidden by nemo", "To see the wallpaper behind its icons, add velmo"},
        {"plasmashell", "Velmo is hidden by Plasma", "Nothing shows through Plasma's desktop; to see the scene"},
        {"Spacefm", "Velmo is hidden by Spacefm", "To see the wallpaper, turn off that program's desktop icons."},
    };
    for (const auto& c : cases) {
        // A new application for each class keeps the count at one, since notes already shown would
        // add up.
        RunningApp running(silenceFirstRunNote);
        hiddenBy(running, c.windowClass);
        ASSERT_EQ(running.fake.alerts.shown.size(), 1u) << c.windowClass;
        const auto& note = running.fake.alerts.shown[0];
        EXPECT_EQ(note.messageText, c.title);
        // The fixed sentence and the start of the remedy are searched for as one text, so the
        // remedy must follow it directly.
        EXPECT_NE(note.informativeText.find(" paints its own background over the wallpaper, so only its desktop "
                                            "icons show. " +
                                            std::string(c.remedyStart)),
                  std::string::npos)
            << note.informativeText;
        EXPECT_EQ(note.buttons, (std::vector<std::string>{"OK"}));
        EXPECT_TRUE(note.showsSuppressionButton);
        EXPECT_EQ(note.suppressionButtonTitle, "Don't show this again");
    }
}

TEST(DesktopCoverNote, ComesOncePerProgramWhateverTheScreenAndWaitsForTheWindowsEventToEnd) {
    RunningApp running(silenceFirstRunNote);
    running.window().delegate()->windowIsHiddenByDesktopProgram("Caja");
    EXPECT_TRUE(running.fake.alerts.shown.empty()) << "shown from inside the window's event";
    running.fake.runLoop.advance(0.1);
    // The second report of Caja adds no note, but the first of Xfdesktop does: what was shown is
    // remembered by program.
    hiddenBy(running, "Caja");
    EXPECT_EQ(running.fake.alerts.shown.size(), 1u);
    hiddenBy(running, "Xfdesktop");
    EXPECT_EQ(running.fake.alerts.shown.size(), 2u);
}

TEST(DesktopCoverNote, DontShowThisAgainIsStoredAndHonouredAtTheNextLaunch) {
    for (const bool ticked : {false, true}) {
        RunningApp running(silenceFirstRunNote);
        // The answer is queued before the note appears, because the alert takes it while it is
        // being shown.
        running.fake.alerts.answerNext({platform::alertFirstButtonReturn, ticked});
        hiddenBy(running, "Caja");
        EXPECT_EQ(running.fake.userDefaults.values.contains("skipCoverNote"), ticked);

        // A second application with a copy of the stored settings stands for the next launch. The
        // copy also carries the key that silences the first-run note, so that one can't add to the
        // count.
        RunningApp next([&](auto& f) { f.userDefaults.values = running.fake.userDefaults.values; });
        next.fake.runLoop.advance(1);
        hiddenBy(next, "Caja");
        EXPECT_EQ(next.fake.alerts.shown.size(), ticked ? 0u : 1u) << "ticked " << ticked;
    }
}

} // namespace
} // namespace velmo
