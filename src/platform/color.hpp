#pragma once

namespace velmo::platform {

// An sRGB colour with components in [0, 1].
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color sRGB(double red, double green, double blue, double alpha) {
        return Color{red, green, blue, alpha};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace velmo::platform
