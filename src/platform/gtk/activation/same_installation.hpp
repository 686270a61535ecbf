#pragma once

#include <cstdint>

namespace velmo::gtk {

// Whether process `pid` runs this process's executable: the same path, with the same file still at
// it. A binary replaced at that path since the other process started (an update) is not the same;
// neither is a copy of it elsewhere. The kernel's record of the process is read, never what the
// process says of itself.
bool runsThisExecutable(std::int32_t pid);

} // namespace velmo::gtk
