#pragma once

#include <functional>
#include <utility>

#include "platform/process_info.hpp"

namespace velmo::gtk {

// Where the low-power mode and the thermal state come from.
class PowerConditions {
public:
    virtual ~PowerConditions() = default;
    virtual bool isLowPowerModeEnabled() const = 0;
    virtual int thermalState() const = 0;
    virtual void setWallpaperPlaying(bool playing) = 0;
};

class LinuxProcessInfo final : public platform::ProcessInfo {
public:
    // `wallpaperPlaying` hears, after the power conditions, whether a wallpaper plays.
    LinuxProcessInfo(PowerConditions& power, std::function<void(bool)> wallpaperPlaying)
        : power_(power), wallpaperPlaying_(std::move(wallpaperPlaying)) {}

    std::int32_t processIdentifier() const override;
    // CLOCK_BOOTTIME: it counts suspended time too, as the time since the machine started should.
    double systemUptime() const override;
    bool isLowPowerModeEnabled() const override { return power_.isLowPowerModeEnabled(); }
    int thermalState() const override { return power_.thermalState(); }
    void setWallpaperPlaying(bool playing) override {
        power_.setWallpaperPlaying(playing);
        wallpaperPlaying_(playing);
    }

private:
    PowerConditions& power_;
    std::function<void(bool)> wallpaperPlaying_;
};

} // namespace velmo::gtk
