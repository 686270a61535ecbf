#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/gtk/window/other_windows.hpp"

namespace velmo::gtk {

// What a desktop says hides the wallpaper, or shows it whatever hides it, on a screen. The wallpaper
// surface of each screen observes it and hears of every change that may alter an answer, for any
// screen.
class Coverage {
    struct Observers;

public:
    // Observing lasts as long as the observation: it stops when the observation goes, whichever of
    // the coverage and the observer goes first.
    class Observation {
    public:
        Observation() = default;
        ~Observation();
        Observation(Observation&&) noexcept = default;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

    private:
        friend class Coverage;
        Observation(std::weak_ptr<Observers> observers, std::uint64_t id) : observers_(std::move(observers)), id_(id) {}
        void stop();

        std::weak_ptr<Observers> observers_;
        std::uint64_t id_ = 0;
    };

    Coverage();
    virtual ~Coverage();
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    virtual bool covers(const ScreenPlace& screen) const = 0;
    // Whether the desktop shows the wallpaper on `screen` whatever covers it (as GNOME's overview shows
    // it behind its workspaces).
    virtual bool reveals(const ScreenPlace&) const { return false; }

    [[nodiscard]] Observation observe(std::function<void()> changed);

protected:
    void tellObservers() const;

private:
    struct Observers {
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, std::function<void()>> changed;
    };

    std::shared_ptr<Observers> observers_;
};

} // namespace velmo::gtk
