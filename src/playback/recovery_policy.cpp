/*
 * Tracks one pending reload and how many were granted in the current window.
 */
#include "playback/recovery_policy.hpp"

namespace velmo {

void RecoveryPolicy::reset() {
    attempts = 0;
    began = 0;
    pending = false;
}

bool RecoveryPolicy::request(double) {
    pending = true;
    return true;
}

bool RecoveryPolicy::consume(bool awake, double now) {
    if (!awake || !pending) return false;
    // Grants at 1000, 1100 and 1200 fill the window; a fourth must wait until now passes 1600.
    if (began == 0 || now - began > windowLength) {
        began = now;
        attempts = 0;
    } else if (attempts >= reloadsPerWindow) {
        return false;
    }
    pending = false;
    attempts += 1;
    return true;
}

} // namespace velmo
