#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "pack_error.hpp"

namespace velmo::pack {

namespace {

PackError systemError(const std::string& what, const std::filesystem::path& path) {
    return PackError("cannot " + what + " " + path.string() + ": " + std::strerror(errno));
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw systemError("open", path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw systemError("read", path);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content) {
    std::string temporary = (path.parent_path() / ".velmo-pack-XXXXXX").string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) throw systemError("create a temporary file beside", path);
    const auto fail = [&](const std::string& what) {
        const PackError error = systemError(what, temporary);
        ::unlink(temporary.c_str());
        return error;
    };
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fail("write");
        done += static_cast<std::size_t>(n);
    }
    // Pack files are read by whoever runs the application, not only by whoever built it.
    if (::fchmod(fd.get(), 0644) != 0) throw fail("set the permissions of");
    if (::close(fd.release()) != 0) throw fail("write");
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw fail("rename into place");
}

} // namespace velmo::pack
