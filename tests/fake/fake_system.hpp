#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "fake/fake_run_loop.hpp"
#include "platform/bundle.hpp"
#include "platform/clock.hpp"
#include "platform/power_sources.hpp"
#include "platform/process_info.hpp"
#include "platform/user_defaults.hpp"
#include "platform/user_folders.hpp"
#include "platform/value.hpp"

namespace velmo::fake {

// Each value is kept with its type; a read of another type finds nothing, as a file's value that does
// not read as the caller's type does, except that a number reads as a Boolean, true when not zero.
class FakeUserDefaults final : public platform::UserDefaults {
public:
    std::optional<std::string> stringForKey(std::string_view key) const override { return read<std::string>(key); }
    std::optional<bool> boolForKey(std::string_view key) const override {
        if (const auto number = read<std::int64_t>(key)) return *number != 0;
        return read<bool>(key);
    }
    std::optional<std::int64_t> integerForKey(std::string_view key) const override { return read<std::int64_t>(key); }
    void setBool(std::string_view key, bool value) override { values[std::string(key)] = value; }
    void setInteger(std::string_view key, std::int64_t value) override { values[std::string(key)] = value; }
    void setString(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }

    std::map<std::string, platform::PropertyValue, std::less<>> values;

private:
    template <typename T>
    std::optional<T> read(std::string_view key) const {
        const auto found = values.find(key);
        if (found == values.end() || !std::holds_alternative<T>(found->second)) return std::nullopt;
        return std::get<T>(found->second);
    }
};

class FakeBundle final : public platform::Bundle {
public:
    std::filesystem::path bundlePath() const override { return path; }
    std::optional<std::string> bundleIdentifier() const override { return identifier; }
    std::optional<std::string> name() const override { return displayName; }
    std::optional<std::string> version() const override { return shortVersion; }
    std::optional<std::filesystem::path> resourcePath() const override { return resources; }
    std::optional<platform::PropertyValue> objectForInfoDictionaryKey(std::string_view key) const override;
    std::optional<platform::Image> imageNamed(std::string_view name) const override;

    std::filesystem::path path = "/opt/velmo";
    std::optional<std::string> identifier = "app.velmo.wallpaper";
    std::optional<std::string> displayName = "Velmo";
    std::optional<std::string> shortVersion = "0.1.0";
    std::optional<std::filesystem::path> resources = std::filesystem::path("/opt/velmo/share/velmo");
    std::map<std::string, platform::PropertyValue, std::less<>> info;
    std::map<std::string, std::filesystem::path, std::less<>> images;
};

// Uptime runs with the virtual clock, from a settable start.
class FakeProcessInfo final : public platform::ProcessInfo {
public:
    explicit FakeProcessInfo(const FakeRunLoop& runLoop) : runLoop_(runLoop) {}

    std::int32_t processIdentifier() const override { return pid; }
    double systemUptime() const override { return uptimeAtStart + runLoop_.now(); }
    bool isLowPowerModeEnabled() const override { return lowPowerMode; }
    int thermalState() const override { return thermal; }
    void setWallpaperPlaying(bool playing) override {
        wallpaperPlaying = playing;
        if (playing && heatWhenPlayingAgain) thermal = *std::exchange(heatWhenPlayingAgain, std::nullopt);
    }

    std::int32_t pid = 4242;
    double uptimeAtStart = 3600;
    bool lowPowerMode = false;
    int thermal = platform::thermal_state::nominal;
    // As last told; none until the product tells.
    std::optional<bool> wallpaperPlaying;
    // The thermal state that the fresh look of the next "plays" finds.
    std::optional<int> heatWhenPlayingAgain;

private:
    const FakeRunLoop& runLoop_;
};

class FakePowerSources final : public platform::PowerSources {
public:
    platform::OnBattery onBattery() const override { return answer; }
    platform::OnBattery answer = platform::OnBattery::no;
};

// Wall time runs with the virtual clock, from a fixed moment, in a settable zone.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(const FakeRunLoop& runLoop) : runLoop_(runLoop) {}

    std::chrono::system_clock::time_point now() const override;
    int utcOffsetSeconds(std::chrono::system_clock::time_point) const override { return utcOffset; }

    std::chrono::system_clock::time_point start =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + std::chrono::hours{5} + std::chrono::minutes{29};
    int utcOffset = 0;

private:
    const FakeRunLoop& runLoop_;
};

// A fresh temporary folder per platform, removed with it.
class FakeUserFolders final : public platform::UserFolders {
public:
    FakeUserFolders();
    ~FakeUserFolders() override;

    std::filesystem::path logFolder() const override { return logs; }

    const std::filesystem::path root;
    std::filesystem::path logs;
};

} // namespace velmo::fake
