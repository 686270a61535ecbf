#pragma once

#include "platform/platform.hpp"

namespace velmo {

// The program's entry: one controller, made the delegate of an accessory application, kept alive
// for as long as the main loop runs.
struct Main {
    static int main(platform::Platform& platform);
};

} // namespace velmo
