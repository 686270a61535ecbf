#include <fstream>

#include <gtest/gtest.h>

#include "platform/gtk/power/power_source_monitor.hpp"
#include "platform/gtk/power/thermal_zones.hpp"
#include "temporary_folder.hpp"

namespace velmo::gtk {
namespace {

class SysfsFolder : public TemporaryFolderTest {
protected:
    void write(const std::filesystem::path& relative, const std::string& value) {
        std::filesystem::create_directories((folder_ / relative).parent_path());
        std::ofstream(folder_ / relative) << value << "\n";
    }
};

TEST_F(SysfsFolder, MainsSuppliesTellWhetherTheMachineRunsOnBattery) {
    EXPECT_EQ(powerSuppliesOnBattery(folder_), std::nullopt) << "no supplies";
    EXPECT_EQ(powerSuppliesOnBattery(folder_ / "missing"), std::nullopt);
    write("BAT0/type", "Battery");
    write("BAT0/online", "1");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), std::nullopt) << "a battery alone says nothing of mains";
    write("AC/type", "Mains");
    write("AC/online", "0");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), true);
    write("USB-C/type", "Mains");
    write("USB-C/online", "1");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), false) << "one online mains supply is enough";
}

TEST_F(SysfsFolder, OnlyACriticalTripPointThatIsReachedIsCritical) {
    struct Case {
        const char* temperature;
        const char* tripType;
        const char* tripTemperature;
        bool critical;
    };
    const Case cases[] = {
        {"99000", "critical", "100000", false},   {"100000", "critical", "100000", true},
        {"120000", "hot", "100000", false},       {"120000", "critical", "0", false},
        {"garbage", "critical", "100000", false},
    };
    EXPECT_FALSE(anyThermalZoneCritical(folder_));
    for (const auto& [temperature, tripType, tripTemperature, critical] : cases) {
        write("thermal_zone1/temp", temperature);
        write("thermal_zone1/trip_point_0_type", "passive");
        write("thermal_zone1/trip_point_0_temp", "50000");
        write("thermal_zone1/trip_point_1_type", tripType);
        write("thermal_zone1/trip_point_1_temp", tripTemperature);
        EXPECT_EQ(anyThermalZoneCritical(folder_), critical)
            << temperature << " " << tripType << " " << tripTemperature;
    }
    write("cooling_device0/temp", "200000");
    write("cooling_device0/trip_point_0_type", "critical");
    write("cooling_device0/trip_point_0_temp", "1000");
    EXPECT_FALSE(anyThermalZoneCritical(folder_)) << "only thermal zones count";
}

} // namespace
} // namespace velmo::gtk
