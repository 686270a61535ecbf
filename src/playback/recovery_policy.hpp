#pragma once

#include <cstdint>

namespace velmo {

// The budget of automatic reloads after a web process stopped: at most three in a window of 600
// seconds that opens with its first grant, and only while a wallpaper it served can be seen. Times
// are seconds of system uptime.
class RecoveryPolicy {
public:
    static constexpr double windowLength = 600;
    static constexpr std::int64_t reloadsPerWindow = 3;

    RecoveryPolicy() = default;
    RecoveryPolicy(std::int64_t attempts, bool pending) : attempts(attempts), pending(pending) {}

    void reset();

    // Files a reload; always accepted. Requests do not add up: several lead to one reload.
    bool request(double now);

    // Grants (true) or refuses (false) the pending reload. A true result obliges the caller to
    // reload at once.
    bool consume(bool awake, double now);

    // The uptime after which a request refused for the budget is granted.
    double refusedUntil() const { return began + windowLength; }

    std::int64_t attempts = 0;
    bool pending = false;

private:
    double began = 0; // 0: no window has begun since creation or the last reset
};

} // namespace velmo
