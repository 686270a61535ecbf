#include "assets/file_reader.hpp"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace velmo {
namespace {

// A buffer up to this size is kept for the next read; a larger one is let go as soon as a read
// needs less, so that one large file does not hold its memory for good.
constexpr std::size_t keptCapacity = std::size_t{16} << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<std::span<const std::uint8_t>> FileReader::read(const std::filesystem::path& path, std::size_t maxSize) {
    // Non-blocking, so that a FIFO or a device named like a pack opens at once and is then turned
    // away by its type instead of waiting for a writer.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return std::nullopt;
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > maxSize) return std::nullopt;
    if (size > capacity_ || (capacity_ > keptCapacity && size <= keptCapacity)) {
        buffer_.reset(new (std::nothrow) std::uint8_t[size]);
        capacity_ = buffer_ ? size : 0;
        if (!buffer_) return std::nullopt;
    }
    std::size_t done = 0;
    while (done < size) {
        const auto got = ::read(fd.get(), buffer_.get() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt; // an error, or the file shrank while it was read
        done += static_cast<std::size_t>(got);
    }
    return std::span<const std::uint8_t>(buffer_.get(), size);
}

} // namespace velmo
