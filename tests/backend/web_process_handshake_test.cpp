// The web-process handshake stand-in, linked in front of the C library's recvmsg as in the application.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/gtk/webview/web_process_start.hpp"

namespace velmo::gtk {
namespace {

// A packet socket that asks for its peer's credentials, as WebKit's pid socket does, whose peer is
// already gone, or first sends one byte.
class CredentialsSocket {
public:
    explicit CredentialsSocket(bool peerSendsFirst) {
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
        const int on = 1;
        EXPECT_EQ(setsockopt(pair[0], SOL_SOCKET, SO_PASSCRED, &on, sizeof on), 0);
        if (peerSendsFirst && send(pair[1], "x", 1, 0) != 1) ADD_FAILURE() << "cannot send: " << std::strerror(errno);
        close(pair[1]);
        fd_ = pair[0];
    }
    ~CredentialsSocket() { close(fd_); }

    struct Read {
        ssize_t size;
        pid_t senderPid; // from the credentials that came with it; 0 when none came
    };

    // One read as WebKit's readPIDFromPeer makes it: a byte, with room for one set of credentials.
    Read read() const {
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(fd_, &message, 0);
        const cmsghdr* header = message.msg_controllen ? CMSG_FIRSTHDR(&message) : nullptr;
        ucred credentials{};
        if (header && header->cmsg_type == SCM_CREDENTIALS)
            std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
        return {size, credentials.pid};
    }

private:
    int fd_;
};

// Every child this test process has, reaped; the stand-ins are such children.
int reapChildren() {
    int reaped = 0;
    while (waitpid(-1, nullptr, WNOHANG) > 0) ++reaped;
    return reaped;
}

// The one child expected, waited for: a vforked child lets its parent go on before it has become a
// zombie, so on a busy machine it may not be reapable yet without waiting.
bool reapOneChild() { return waitpid(-1, nullptr, 0) > 0; }

TEST(WebProcessHandshake, AReadUntilTheEndOfASocketMakesNoChildOutsideAWebProcessStart) {
    reapChildren();
    for (const bool peerSendsFirst : {false, true}) {
        const CredentialsSocket socket(peerSendsFirst);
        int reads = 0;
        while (socket.read().size > 0 && reads < 1000) ++reads;
        EXPECT_EQ(reads, peerSendsFirst ? 1 : 0);
        EXPECT_EQ(reapChildren(), 0);
    }
}

TEST(WebProcessHandshake, DuringAStartOnlyTheFirstReadOfASocketIsAnswered) {
    reapChildren();
    WebProcessStart start;
    start.expect();
    {
        const CredentialsSocket socket(false);
        const auto first = socket.read();
        EXPECT_EQ(first.size, 1) << "the empty first read is answered";
        EXPECT_GT(first.senderPid, 0);
        EXPECT_NE(first.senderPid, getpid());
        int reads = 0;
        while (socket.read().size > 0 && reads < 1000) ++reads;
        EXPECT_EQ(reads, 0) << "a second end-of-file is an end-of-file";
        EXPECT_TRUE(takeStandInAnswered());
        EXPECT_FALSE(takeStandInAnswered()) << "said once";
    }
    {
        const CredentialsSocket socket(true);
        EXPECT_EQ(socket.read().senderPid, getpid()) << "a real first packet passes through";
        EXPECT_EQ(socket.read().size, 0) << "and the end-of-file after it is not answered";
    }
    EXPECT_TRUE(reapOneChild());
    EXPECT_EQ(reapChildren(), 0);
    start.settle();
    EXPECT_EQ(CredentialsSocket(false).read().size, 0);
    EXPECT_EQ(reapChildren(), 0);
}

} // namespace
} // namespace velmo::gtk
