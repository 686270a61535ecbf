#include "round_trip_counter.hpp"

#include <dlfcn.h>
#include <xcb/xcbext.h>

#include <atomic>

namespace velmo::bench {
namespace {

std::atomic<long> waits{0};
std::atomic<uint64_t> lastRequest{0};

// libX11 1.8's _XReply calls it twice for each of its requests, with the same sequence number:
// a request is counted once, however often its reply is waited for.
void count(uint64_t request) {
    if (lastRequest.exchange(request) != request) ++waits;
}

template <typename Function>
Function next(const char* name) {
    static_assert(sizeof(Function) == sizeof(void*));
    void* found = dlsym(RTLD_NEXT, name);
    Function function = nullptr;
    __builtin_memcpy(&function, &found, sizeof function);
    return function;
}

} // namespace

long repliesWaitedFor() { return waits.load(); }

} // namespace velmo::bench

// The executable exports these (ENABLE_EXPORTS), so that libX11 and libxcb resolve their calls here.
extern "C" void* xcb_wait_for_reply(xcb_connection_t* connection, unsigned int request, xcb_generic_error_t** error) {
    using Wait = void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
    static const auto wait = velmo::bench::next<Wait>("xcb_wait_for_reply");
    velmo::bench::count(request);
    return wait(connection, request, error);
}

extern "C" void* xcb_wait_for_reply64(xcb_connection_t* connection, uint64_t request, xcb_generic_error_t** error) {
    using Wait = void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
    static const auto wait = velmo::bench::next<Wait>("xcb_wait_for_reply64");
    velmo::bench::count(request);
    return wait(connection, request, error);
}
