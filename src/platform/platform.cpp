/*
 * Keeps one unowned, process-wide pointer, null until installed and replaced by each install.
 */
#include "platform/platform.hpp"

namespace velmo::platform {
namespace {
Platform* current = nullptr;
}

void installPlatform(Platform* platform) { current = platform; }
Platform* installedPlatform() { return current; }

} // namespace velmo::platform
