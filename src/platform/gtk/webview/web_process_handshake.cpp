// A web process that dies before it has told WebKit its pid must not take the application down.
//
// When WebKit starts a web process, it waits on a socket for the child's first message, which
// carries the child's credentials (SCM_CREDENTIALS), and takes the pid from them. A child that dies
// before it sends them (killed in its first milliseconds, or unable to load its libraries) closes
// the socket empty, and WebKit then ends the whole application with g_error ("readPIDFromPeer:
// Unexpected short read from PID socket"): no handler can turn that back.
//
// So the application's own recvmsg() stands in front of the C library's, and in exactly that case,
// an empty first read of a credentials-passing packet socket while a view expects a web process to
// start (first among the reads made during starts, the only ones it looks at), it answers with the
// credentials of a child of its own that has already exited. WebKit then goes on as for any launch,
// finds the connection to the web process closed, and reports the web process as terminated, which
// the product handles like every other stop of the page's process (the view logs, once, that the
// stand-in answered). The stand-in stays a zombie, so its pid cannot be reused while WebKit may still
// name it; the previous one is reaped when the next is made. Any other read, a second end-of-file of
// the same socket among them, is what the C library returns.
//
// Upstream: WebKit ends the application on purpose there (readPIDFromPeer's g_error; its message was
// only made clearer, https://bugs.webkit.org/show_bug.cgi?id=295666); no report asks for a launch
// failure that the application survives, so nothing gates this to versions. Seen on WebKitGTK 2.50.6
// (Debian 12's webkit2gtk-4.1 2.50.6-1~deb12u2).
//
// The executable itself defines recvmsg, so the dynamic linker binds WebKit's calls to it; every
// other call passes straight through.

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/gtk/webview/web_process_start.hpp"

namespace {

using RecvmsgFunction = ssize_t (*)(int, msghdr*, int);

ssize_t kernelRecvmsg(int fd, msghdr* message, int flags) { return syscall(SYS_recvmsg, fd, message, flags); }

// The C library's recvmsg, or the system call itself should the library not be found.
RecvmsgFunction libraryRecvmsg() {
    static const auto function = [] {
        const auto found = reinterpret_cast<RecvmsgFunction>(dlsym(RTLD_NEXT, "recvmsg"));
        return found ? found : kernelRecvmsg;
    }();
    return function;
}

int socketOption(int fd, int option) {
    int value = 0;
    socklen_t size = sizeof value;
    return getsockopt(fd, SOL_SOCKET, option, &value, &size) == 0 ? value : -1;
}

// A packet socket that asked for its peer's credentials, as WebKit's pid socket does (IPC sockets
// do not ask, so they cost one question each read).
bool isCredentialsSocket(int fd) {
    return socketOption(fd, SO_PASSCRED) == 1 && socketOption(fd, SO_TYPE) == SOCK_SEQPACKET;
}

// Whether this is the first read of the socket: the credentials sockets read lately, by inode, so
// that a number reused for another socket counts afresh.
bool isFirstRead(int fd) {
    struct stat status = {};
    if (fstat(fd, &status) != 0) return false;
    static std::mutex mutex;
    static std::array<std::pair<dev_t, ino_t>, 32> seen{};
    static std::size_t next = 0;
    const std::pair<dev_t, ino_t> socket{status.st_dev, status.st_ino};
    const std::lock_guard lock(mutex);
    for (const auto& read : seen)
        if (read == socket) return false;
    seen[next] = socket;
    next = (next + 1) % seen.size();
    return true;
}

// A child that exits at once and is left unreaped, so that its pid names no other process.
pid_t exitedStandIn() {
    static pid_t previous = 0;
    if (previous > 0) waitpid(previous, nullptr, 0);
    const pid_t child = vfork();
    if (child == 0) _exit(0);
    previous = child > 0 ? child : 0;
    return previous;
}

// Fills the message as the child's first packet would have: one byte and its credentials.
ssize_t answerWithStandIn(msghdr& message, std::size_t controlRoom) {
    if (controlRoom < CMSG_SPACE(sizeof(ucred)) || message.msg_iovlen == 0 || message.msg_iov[0].iov_len == 0) return 0;
    const pid_t standIn = exitedStandIn();
    if (standIn <= 0) return 0;
    static_cast<char*>(message.msg_iov[0].iov_base)[0] = 0;
    message.msg_controllen = CMSG_SPACE(sizeof(ucred));
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_CREDENTIALS;
    header->cmsg_len = CMSG_LEN(sizeof(ucred));
    const ucred credentials{standIn, getuid(), getgid()};
    std::memcpy(CMSG_DATA(header), &credentials, sizeof credentials);
    return 1;
}

} // namespace

extern "C" ssize_t recvmsg(int fd, msghdr* message, int flags) {
    const std::size_t controlRoom = message && message->msg_control ? message->msg_controllen : 0;
    const ssize_t received = libraryRecvmsg()(fd, message, flags);
    // Every read of the process comes here, libwayland's and GDBus's among them: outside a start one
    // flag decides, and the socket is not even asked what it is.
    if (!velmo::gtk::webProcessStarting()) return received;
    if (received < 0 || controlRoom < CMSG_SPACE(sizeof(ucred)) || !isCredentialsSocket(fd)) return received;
    // The peer closed without sending its credentials, on the socket's first read.
    const bool firstRead = isFirstRead(fd);
    if (received != 0 || message->msg_controllen != 0 || !firstRead) return received;
    const ssize_t answered = answerWithStandIn(*message, controlRoom);
    if (answered > 0) velmo::gtk::noteStandInAnswered();
    return answered;
}
