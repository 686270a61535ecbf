#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace velmo {

// A regular file's bytes, mapped read-only into memory for as long as the object lives.
class MappedFile {
public:
    // None when the path is not a readable regular file.
    static std::optional<MappedFile> open(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&&) = delete;
    MappedFile(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace velmo
