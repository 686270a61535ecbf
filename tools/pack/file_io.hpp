#pragma once

// Whole-file reads and atomic writes for the packer.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace velmo::pack {

// The file's bytes; throws PackError when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

// Replaces `path` with `content` so that readers see the old file or the new one, never a part:
// writes a temporary file in the same folder and renames it. Throws PackError on failure.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content);

} // namespace velmo::pack
