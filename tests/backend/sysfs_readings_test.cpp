/*
 * Checks the readers of power supplies, thermal zones and processor throttle counts against a
 * made-up sysfs tree in a temporary folder. Each test writes small files as the kernel would lay
 * them out, points a reader at the folder and compares its answer. Files stay in place between
 * steps, so later steps build on earlier ones. The zone and throttling readers also remember
 * earlier readings, which is why some tests keep one reader through a whole sequence while others
 * make a fresh one.
 */
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/power/cpu_throttling.hpp"
#include "platform/gtk/power/power_source_monitor.hpp"
#include "platform/gtk/power/thermal_zones.hpp"
#include "platform/process_info.hpp"
#include "temporary_folder.hpp"

namespace velmo::gtk {
namespace {

// Written in place of a value, makes the file one that cannot be read (a folder: root reads anything else).
constexpr const char* unreadable = "<unreadable>";

class SysfsFolder : public TemporaryFolderTest {
protected:
    // Replaces whatever stands at the path, so a value can turn unreadable and back within one
    // test. The path has to be relative: joining an absolute one would discard folder_, and the
    // removal would happen outside it.
    void write(const std::filesystem::path& relative, const std::string& value) {
        const auto file = folder_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // A folder left by an earlier unreadable value would keep the stream from opening, so it
        // has to go first.
        std::filesystem::remove_all(file);
        // The value is a std::string, so this compares the text, not the pointer. The stream below
        // is a temporary that closes at the end of its statement, so the content is on file before
        // a reader looks.
        if (value == unreadable) std::filesystem::create_directory(file);
        else std::ofstream(file) << value << "\n";
    }
};

// The answer has three states: true on battery, false on mains, and nullopt when no mains supply
// is there to tell. The supplies add up from step to step, so the last check sees a battery, an
// offline AC and an online USB-C together.
TEST_F(SysfsFolder, MainsSuppliesTellWhetherTheMachineRunsOnBattery) {
    EXPECT_EQ(powerSuppliesOnBattery(folder_), std::nullopt) << "no supplies";
    EXPECT_EQ(powerSuppliesOnBattery(folder_ / "missing"), std::nullopt);
    write("BAT0/type", "Battery");
    // The battery is marked online too, so a reader that looked at online without checking the
    // type would answer false here.
    write("BAT0/online", "1");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), std::nullopt) << "a battery alone says nothing of mains";
    write("AC/type", "Mains");
    write("AC/online", "0");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), true);
    write("USB-C/type", "Mains");
    write("USB-C/online", "1");
    EXPECT_EQ(powerSuppliesOnBattery(folder_), false) << "one online mains supply is enough";
}

struct Trip {
    const char* type;
    const char* temperature;
};

struct Zone {
    // Kept as text so that a case can hold garbage, an empty value or the unreadable marker. Valid
    // values are in thousandths of a degree Celsius, so "85000" is 85 degrees.
    const char* temperature;
    std::vector<Trip> trips;
};

struct ZonesCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores only.
    const char* name;
    std::vector<Zone> zones;
    int expected;
};

class ThermalZoneCases : public SysfsFolder, public testing::WithParamInterface<ZonesCase> {};

// Lays out the case's zones as numbered folders with numbered trip files, then takes a single
// reading with a new ThermalZones, so no earlier reading can influence the state.
TEST_P(ThermalZoneCases, AReachedTripPointDecidesTheState) {
    const auto& [name, zones, expected] = GetParam();
    for (std::size_t index = 0; index < zones.size(); ++index) {
        const std::string zone = "thermal_zone" + std::to_string(index) + "/";
        write(zone + "temp", zones[index].temperature);
        write(zone + "type", "x86_pkg_temp");
        for (std::size_t trip = 0; trip < zones[index].trips.size(); ++trip) {
            const std::string prefix = zone + "trip_point_" + std::to_string(trip) + "_";
            write(prefix + "type", zones[index].trips[trip].type);
            write(prefix + "temp", zones[index].trips[trip].temperature);
            // With 2000 here, 84999 lies within the hysteresis of the passive trip at 85000.
            // JustBelowPassive still expects nominal, because hysteresis only holds a trip that
            // was reached before.
            write(prefix + "hyst", "2000");
        }
    }
    // Cooling devices sit beside the zones and have no trips of their own.
    write("cooling_device0/type", "Processor");
    // A busy cooling device must not raise the state: the NoZones case has this one and still
    // expects nominal.
    write("cooling_device0/cur_state", "3");
    EXPECT_EQ(ThermalZones(folder_).state(), expected);
}

namespace thermal = platform::thermal_state;
const std::vector<Trip> laptopTrips = {
    {"active", "60000"}, {"passive", "85000"}, {"hot", "95000"}, {"critical", "105000"}};

// A trip counts as reached at its exact temperature: 84999 is nominal and 85000 serious. Passive
// and hot both give serious, critical gives critical, and active or an unknown type changes
// nothing. Trip temperatures of zero or below are ignored, otherwise 30000 would be past both
// trips in UnsetTripTemperatures. A bad zone reading drops that zone, a bad trip only that trip,
// and the worst remaining zone decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThermalZoneCases,
    testing::Values(
        ZonesCase{"NoZones", {}, thermal::nominal},
        ZonesCase{"BelowEveryTrip", {{"59999", laptopTrips}}, thermal::nominal},
        ZonesCase{"ActiveTripOnlyStartsAFan", {{"70000", laptopTrips}}, thermal::nominal},
        ZonesCase{"JustBelowPassive", {{"84999", laptopTrips}}, thermal::nominal},
        ZonesCase{"AtPassive", {{"85000", laptopTrips}}, thermal::serious},
        ZonesCase{"AtHot", {{"95000", laptopTrips}}, thermal::serious},
        ZonesCase{"AboveHotBelowCritical", {{"104999", laptopTrips}}, thermal::serious},
        ZonesCase{"AtCritical", {{"105000", laptopTrips}}, thermal::critical},
        ZonesCase{"AboveCritical", {{"130000", laptopTrips}}, thermal::critical},
        ZonesCase{"HotTripAlone", {{"96000", {{"hot", "95000"}}}}, thermal::serious},
        ZonesCase{"TripsInAnyOrder", {{"90000", {{"critical", "100000"}, {"passive", "80000"}}}}, thermal::serious},
        ZonesCase{"NoTripsAtAll", {{"150000", {}}}, thermal::nominal},
        ZonesCase{"UnsetTripTemperatures", {{"30000", {{"passive", "0"}, {"critical", "-273000"}}}}, thermal::nominal},
        ZonesCase{"NegativeZoneTemperature", {{"-5000", laptopTrips}}, thermal::nominal},
        ZonesCase{"GarbageTemperature", {{"hot", laptopTrips}}, thermal::nominal},
        ZonesCase{"TrailingGarbageTemperature", {{"99000abc", laptopTrips}}, thermal::nominal},
        ZonesCase{"EmptyTemperature", {{"", laptopTrips}}, thermal::nominal},
        ZonesCase{"UnreadableTemperature", {{unreadable, laptopTrips}}, thermal::nominal},
        ZonesCase{"GarbageTripTemperatureSkipsOnlyThatTrip",
                  {{"90000", {{"critical", "lots"}, {"passive", "85000"}}}},
                  thermal::serious},
        ZonesCase{"UnreadableTripTypeSkipsOnlyThatTrip",
                  {{"90000", {{unreadable, "50000"}, {"passive", "85000"}}}},
                  thermal::serious},
        ZonesCase{"UnknownTripType", {{"90000", {{"warm", "50000"}}}}, thermal::nominal},
        ZonesCase{"OneWarmZoneAmongCoolOnes",
                  {{"40000", laptopTrips}, {"86000", laptopTrips}, {"garbage", laptopTrips}},
                  thermal::serious},
        ZonesCase{"TheWorstZoneWins", {{"86000", laptopTrips}, {"106000", laptopTrips}}, thermal::critical}),
    [](const testing::TestParamInfo<ZonesCase>& info) { return std::string(info.param.name); });

TEST_F(SysfsFolder, AMissingThermalFolderIsNominal) {
    EXPECT_EQ(ThermalZones(folder_ / "missing").state(), platform::thermal_state::nominal);
}

// The passive trip is reached at 85000 and, with a hysteresis of 5000, held down to and including
// 80000; 79999 leaves it. The same temperature can therefore give different states depending on
// what came before.
TEST_F(SysfsFolder, AReachedTripIsLeftOnlyBelowItsHysteresis) {
    write("thermal_zone0/trip_point_0_type", "passive");
    write("thermal_zone0/trip_point_0_temp", "85000");
    write("thermal_zone0/trip_point_0_hyst", "5000");
    write("thermal_zone0/trip_point_1_type", "critical");
    write("thermal_zone0/trip_point_1_temp", "105000");
    write("thermal_zone0/trip_point_1_hyst", "garbage");
    // The order matters. At 105000 both trips are reached; at 104999 the critical one is left at
    // once, while the passive one holds, so the state falls to serious and not to nominal.
    const std::pair<const char*, int> readings[] = {
        {"82000", thermal::nominal}, // within the hysteresis, but never reached
        {"85000", thermal::serious},    {"80000", thermal::serious},
        {"79999", thermal::nominal},    {"82000", thermal::nominal},
        {"105000", thermal::critical},  {"104999", thermal::serious}, // unreadable hysteresis: none
        {"84000", thermal::serious},                                  // the passive trip was still reached all along
        {unreadable, thermal::nominal}, {"84000", thermal::nominal},  // a reading that failed forgets
    };
    // One object serves all readings, since it carries which trips are reached from one call of
    // state() to the next.
    ThermalZones zones(folder_);
    for (const auto& [temperature, expected] : readings) {
        write("thermal_zone0/temp", temperature);
        EXPECT_EQ(zones.state(), expected) << temperature;
    }
}

// Each row writes its files and then takes one reading. An empty row writes nothing, so the counts
// on file are those of the rows before it.
TEST_F(SysfsFolder, ThrottlingCountsOnlyWhenACountGrewSinceTheLastReading) {
    struct Reading {
        std::vector<std::pair<const char*, const char*>> counts; // file below the cpu folder, its content
        bool grew;
        const char* what;
    };
    // A bad value also discards the count remembered for that file: core_throttle_count goes from
    // 3 to garbage to 4, and 4 is not growth although it exceeds 3. A count that falls, as from 7
    // to 3, is not growth either.
    const Reading readings[] = {
        {{}, false, "no processors"},
        {{{"cpu0/thermal_throttle/core_throttle_count", "7"}, {"cpu0/thermal_throttle/package_throttle_count", "9"}},
         false,
         "the first reading has nothing to grow from"},
        {{}, false, "the same counts again"},
        {{{"cpu0/thermal_throttle/package_throttle_count", "10"}}, true, "a package count grew"},
        {{}, false, "still 10"},
        {{{"cpu1/thermal_throttle/core_throttle_count", "500"}}, false, "a processor seen for the first time"},
        {{{"cpu1/thermal_throttle/core_throttle_count", "501"}}, true, "its count grew"},
        {{{"cpu0/thermal_throttle/core_throttle_count", "3"}}, false, "a count that went back"},
        {{{"cpu0/thermal_throttle/core_throttle_count", "garbage"}}, false, "garbage"},
        {{{"cpu0/thermal_throttle/core_throttle_count", "4"}}, false, "readable again: a first reading"},
        {{{"cpu0/thermal_throttle/core_throttle_count", unreadable}}, false, "unreadable"},
        {{{"cpufreq/thermal_throttle/core_throttle_count", "1"}}, false, "not a processor"},
        {{{"cpufreq/thermal_throttle/core_throttle_count", "2"}}, false, "still not a processor"},
        {{{"cpu2/thermal_throttle/core_throttle_max_time_ms", "1"}}, false, "not a count"},
        {{{"cpu2/thermal_throttle/core_throttle_max_time_ms", "2"}}, false, "still not a count"},
    };
    // Made once, before the loop, because every call compares with the counts the previous call
    // saw.
    CpuThrottling throttling(folder_);
    for (const auto& [counts, grew, what] : readings) {
        for (const auto& [file, value] : counts) write(file, value);
        EXPECT_EQ(throttling.grewSinceLastReading(), grew) << what;
    }
}

// Asked twice because the first reading never reports growth; only the second would show a wrong
// comparison.
TEST_F(SysfsFolder, NoProcessorFolderNeverThrottles) {
    CpuThrottling throttling(folder_ / "missing");
    EXPECT_FALSE(throttling.grewSinceLastReading());
    EXPECT_FALSE(throttling.grewSinceLastReading());
}

} // namespace
} // namespace velmo::gtk
