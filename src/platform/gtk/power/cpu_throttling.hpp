#pragma once

#include <filesystem>
#include <map>

namespace velmo::gtk {

// Whether the processors throttled themselves for heat: the kernel counts each throttling event in
// cpuN/thermal_throttle/*_throttle_count under `cpuFolder` (normally /sys/devices/system/cpu). The
// counts since boot say nothing of now; only a count that grew between two readings does.
class CpuThrottling {
public:
    explicit CpuThrottling(std::filesystem::path cpuFolder);

    // Whether any count grew since the previous call. A count read for the first time (the first
    // call, a processor brought online, a file readable again) is only remembered.
    bool grewSinceLastReading();

private:
    std::map<std::filesystem::path, long long> readCounts() const;

    std::filesystem::path cpuFolder_;
    std::map<std::filesystem::path, long long> lastCounts_;
};

} // namespace velmo::gtk
