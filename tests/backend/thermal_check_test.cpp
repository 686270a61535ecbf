// The processors' throttling for heat, checked from time to time only while a wallpaper plays.
#include <cstdlib>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/power/power_conditions.hpp"
#include "temporary_folder.hpp"

namespace velmo::gtk {
namespace {

using platform::SystemEvent;

class ThermalCheck : public TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        // No system bus: neither power-profiles-daemon nor GLib's profile monitor has a say.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (folder_ / "no-bus").string()).c_str(), 1);
        std::filesystem::create_directories(folder_ / "class/thermal");
        setThrottleCount(5);
    }

    void setThrottleCount(int count) {
        const auto file = folder_ / "devices/system/cpu/cpu0/thermal_throttle/package_throttle_count";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << count << "\n";
    }

    // Whether the main context holds a source that calls the conditions back: their check's timer.
    static bool checkScheduled(SystemPowerConditions& conditions) {
        return g_main_context_find_source_by_user_data(nullptr, &conditions) != nullptr;
    }

    std::vector<SystemEvent> posted_;
};

TEST_F(ThermalCheck, WaitsWhileNoWallpaperPlaysAndLooksAfreshWhenOnePlaysAgain) {
    SystemPowerConditions conditions([this](SystemEvent event) { posted_.push_back(event); }, folder_);
    EXPECT_TRUE(checkScheduled(conditions)) << "checking from the start";

    conditions.setWallpaperPlaying(false);
    EXPECT_FALSE(checkScheduled(conditions)) << "no wake-up for heat while nothing plays";
    setThrottleCount(6);
    conditions.setWallpaperPlaying(false);
    EXPECT_EQ(conditions.thermalState(), platform::thermal_state::nominal) << "not looked at yet";
    EXPECT_TRUE(posted_.empty());

    conditions.setWallpaperPlaying(true);
    EXPECT_EQ(conditions.thermalState(), platform::thermal_state::serious)
        << "the throttling while nothing played, found as a wallpaper plays again";
    EXPECT_EQ(posted_, std::vector{SystemEvent::thermalStateDidChange});
    EXPECT_TRUE(checkScheduled(conditions));

    conditions.setWallpaperPlaying(true);
    EXPECT_EQ(conditions.thermalState(), platform::thermal_state::serious)
        << "told again while playing: the next look is the check's";
}

} // namespace
} // namespace velmo::gtk
