/*
 * Replaces the global operator new and delete with versions on malloc and free that can note the
 * largest size requested. Noting is off until a LargestAllocation is constructed and stops when it
 * is destroyed. The flag and the maximum are global, so they cover all threads, and only one such
 * object should be alive at a time.
 */
#include "allocation_tracker.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> tracking{false};
std::atomic<std::size_t> largest{0};

// Every form of new that a replaced delete may free goes through malloc: googletest 1.16 allocates with the
// nothrow form.
void* allocateOrNull(std::size_t size) noexcept {
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen`, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like a failed allocation.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(std::size_t size) {
    if (void* p = allocateOrNull(size)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace velmo::lzfse::test {

LargestAllocation::LargestAllocation() {
    // Cleared before tracking starts, so no allocation noted for this object is wiped.
    largest = 0;
    tracking = true;
}

LargestAllocation::~LargestAllocation() { tracking = false; }

std::size_t LargestAllocation::bytes() const { return largest.load(); }

} // namespace velmo::lzfse::test
