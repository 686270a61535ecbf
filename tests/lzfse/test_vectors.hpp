#pragma once

// Access to the reference test vectors (NAME.lzfse streams, NAME.bin originals) and small helpers
// shared by the codec tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "velmo/lzfse.hpp"

namespace velmo::lzfse::test {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path vectorDir();
Bytes readFile(const std::filesystem::path& path);
Bytes readVector(const std::string& name, const std::string& extension);

// Names (without extension) of every .lzfse stream in the vector folder whose name starts with prefix.
std::vector<std::string> streamNames(const std::string& prefix = "");

// Deterministic pseudo-random bytes; `alphabet` < 256 makes them compressible.
Bytes randomBytes(std::size_t size, std::uint32_t seed, unsigned alphabet = 256);

} // namespace velmo::lzfse::test
