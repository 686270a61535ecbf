#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::platform {

inline constexpr std::int64_t alertFirstButtonReturn = 1000;
inline constexpr std::int64_t alertSecondButtonReturn = 1001;
inline constexpr std::int64_t alertThirdButtonReturn = 1002;

// A modal alert. Buttons appear in order; the first is the default. With no buttons the alert
// shows one default "OK" button.
struct Alert {
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
    bool showsSuppressionButton = false;
    std::string suppressionButtonTitle;
};

struct AlertOutcome {
    std::int64_t response = alertFirstButtonReturn; // alertFirstButtonReturn + the chosen button's index
    bool suppressionChecked = false;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert and returns when the user has dismissed it.
    virtual AlertOutcome runModal(const Alert& alert) = 0;
    // Whether one of the application's alerts waits for the user now (a runModal has not returned).
    virtual bool isShowingAlert() const = 0;
};

} // namespace velmo::platform
