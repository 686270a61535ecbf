#pragma once

// Records the largest single allocation made while a LargestAllocation is alive (this test binary
// replaces the global operator new).

#include <cstddef>

namespace velmo::lzfse::test {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const;
};

} // namespace velmo::lzfse::test
