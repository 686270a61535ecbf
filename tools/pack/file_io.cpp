/*
 * Reads whole files and replaces files in one step. A write goes to a temporary file first, and
 * only a complete, closed file is renamed over the target; any failure before that leaves the
 * target as it was.
 */
#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "pack_error.hpp"

namespace velmo::pack {

namespace {

// The default argument is evaluated at each call, so errno is taken before the body builds strings
// that could change it.
PackError systemError(const std::string& what, const std::filesystem::path& path, int error = errno) {
    return PackError("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

bool writeAll(int fd, std::span<const std::uint8_t> content) {
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw systemError("open", path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw systemError("read", path);
    return bytes;
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content) {
    std::string temporary = (path.parent_path() / ".velmo-pack-XXXXXX").string();
    // mkostemp replaces the X's in place, so `temporary` holds the real name from here on.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw systemError("create a temporary file beside", path);
    // Pack files are read by whoever runs the application, not only by whoever built it.
    int error = ::fchmod(fd, 0644) == 0 && writeAll(fd, content) ? 0 : errno;
    // The descriptor is closed in every case, but an earlier error is kept because it is the
    // cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return;
    ::unlink(temporary.c_str());
    throw systemError("write", temporary, error);
}

} // namespace velmo::pack
