#pragma once

#include <filesystem>
#include <string>

#include "platform/geometry.hpp"

namespace velmo::platform {

// A named image of the bundle and the size it is drawn at.
struct Image {
    std::string name;
    std::filesystem::path file;
    Size size;
};

} // namespace velmo::platform
