// The cost of the application's recvmsg (the web-process handshake stand-in) on the reads that every
// other part of the process makes with room for control messages, as libwayland and GDBus read their
// sockets: against the C library's recvmsg on the same socket, outside a web-process start and during
// one. Each iteration writes one byte and reads it back; the difference between the cases is the
// stand-in's own.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/gtk/webview/web_process_start.hpp"

namespace {

using RecvmsgFunction = ssize_t (*)(int, msghdr*, int);

class ConnectedSocket {
public:
    ConnectedSocket() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) != 0) std::abort();
    }
    ~ConnectedSocket() {
        close(ends_[0]);
        close(ends_[1]);
    }
    ConnectedSocket(const ConnectedSocket&) = delete;
    ConnectedSocket& operator=(const ConnectedSocket&) = delete;

    // One byte there and back, read with room for file descriptors as libwayland reads.
    ssize_t roundTrip(RecvmsgFunction read) const {
        const char sent = 'x';
        if (write(ends_[1], &sent, 1) != 1) std::abort();
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(28 * sizeof(int))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        return read(ends_[0], &message, MSG_CMSG_CLOEXEC);
    }

private:
    int ends_[2] = {-1, -1};
};

void readAll(benchmark::State& state, RecvmsgFunction read) {
    const ConnectedSocket socket;
    for (auto _ : state) benchmark::DoNotOptimize(socket.roundTrip(read));
}

void BM_LibraryRecvmsg(benchmark::State& state) {
    readAll(state, reinterpret_cast<RecvmsgFunction>(dlsym(RTLD_NEXT, "recvmsg")));
}
BENCHMARK(BM_LibraryRecvmsg);

void BM_ApplicationRecvmsg(benchmark::State& state) { readAll(state, recvmsg); }
BENCHMARK(BM_ApplicationRecvmsg);

void BM_ApplicationRecvmsgDuringAWebProcessStart(benchmark::State& state) {
    velmo::gtk::WebProcessStart start;
    start.expect();
    readAll(state, recvmsg);
}
BENCHMARK(BM_ApplicationRecvmsgDuringAWebProcessStart);

} // namespace

BENCHMARK_MAIN();
