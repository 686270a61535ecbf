#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace velmo {

// Reads whole files into one buffer that it keeps between reads (up to a size).
class FileReader {
public:
    // The content of a regular file, read in one piece and valid until the next read; none when the
    // path is not a readable regular file or the file is larger than maxSize.
    std::optional<std::span<const std::uint8_t>> read(const std::filesystem::path& path, std::size_t maxSize);

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0;
};

} // namespace velmo
