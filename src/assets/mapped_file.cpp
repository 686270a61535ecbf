/*
 * Maps a regular file and ties the mapping to one object, which unmaps it when destroyed. A size
 * above zero marks a mapping to release; zero means the data pointer refers to the static
 * emptyFile.
 */
#include "assets/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmo {
namespace {

// An empty file cannot be mapped; it is represented by an empty span.
const std::uint8_t emptyFile[1] = {};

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

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    // The descriptor closes when this function returns, but the mapping stays valid without it.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return std::nullopt;
    struct stat status {};
    // Asking the open descriptor, not the path, makes the type and size belong to the very file
    // that is mapped.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size == 0) return MappedFile(emptyFile, 0);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (data == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<const std::uint8_t*>(data), size);
}

// The source becomes an empty file, so its destructor does not unmap pages this object now owns.
MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = emptyFile;
    other.size_ = 0;
}

MappedFile::~MappedFile() {
    if (size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

} // namespace velmo
