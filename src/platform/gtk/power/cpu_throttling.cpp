/*
 * Compares two snapshots of the kernel's throttle counts, keyed by file path, to tell whether one
 * rose in between. readCounts builds a fresh map from the processor folders; grewSinceLastReading
 * checks it against the remembered map, which it then replaces. Each call therefore moves the
 * baseline, so a second caller would take increases away from the first.
 */
#include "platform/gtk/power/cpu_throttling.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "platform/gtk/power/sysfs_values.hpp"

namespace velmo::gtk {
namespace {

// cpu0, cpu1, ...; not cpufreq, cpuidle or the other folders beside them.
bool isProcessorFolder(const std::string& name) {
    return name.size() > 3 && name.starts_with("cpu") &&
           std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

CpuThrottling::CpuThrottling(std::filesystem::path cpuFolder) : cpuFolder_(std::move(cpuFolder)) {}

bool CpuThrottling::grewSinceLastReading() {
    auto counts = readCounts();
    bool grew = false;
    for (const auto& [file, count] : counts) {
        const auto last = lastCounts_.find(file);
        // A count of 7 after 5 is growth; 2 after 5 is not, and merely becomes the new baseline.
        if (last != lastCounts_.end() && count > last->second) grew = true;
    }
    lastCounts_ = std::move(counts);
    return grew;
}

std::map<std::filesystem::path, long long> CpuThrottling::readCounts() const {
    std::map<std::filesystem::path, long long> counts;
    std::error_code error;
    for (std::filesystem::directory_iterator cpu(cpuFolder_, error), end; !error && cpu != end; cpu.increment(error)) {
        if (!isProcessorFolder(cpu->path().filename().string())) continue;
        // Kept apart from the outer error, so that a processor without a thermal_throttle folder
        // is passed over and does not end the walk over the others.
        std::error_code listing;
        for (std::filesystem::directory_iterator file(cpu->path() / "thermal_throttle", listing), none;
             !listing && file != none; file.increment(listing)) {
            if (!file->path().filename().string().ends_with("_throttle_count")) continue;
            if (const auto count = readAttributeInteger(file->path())) counts.emplace(file->path(), *count);
        }
    }
    return counts;
}

} // namespace velmo::gtk
