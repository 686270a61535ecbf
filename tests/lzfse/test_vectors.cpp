/*
 * Finds and loads the test vectors from the folder fixed at build time by VELMO_LZFSE_TESTDATA,
 * and generates repeatable input for tests that need no stored file.
 */
#include "test_vectors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace velmo::lzfse::test {

std::filesystem::path vectorDir() { return VELMO_LZFSE_TESTDATA; }

// Throws when the file can't be opened, so a missing vector is not mistaken for an empty one.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes readVector(const std::string& name, const std::string& extension) {
    return readFile(vectorDir() / (name + extension));
}

std::vector<std::string> streamNames(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(vectorDir())) {
        const std::filesystem::path& path = entry.path();
        const std::string stem = path.stem().string();
        if (path.extension() == ".lzfse" && stem.starts_with(prefix)) names.push_back(stem);
    }
    // Directory order is unspecified; sorting keeps the order of the tests' cases stable.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes randomBytes(std::size_t size, std::uint32_t seed, unsigned alphabet) {
    std::mt19937 rng(seed);
    // The bounds are inclusive, so an alphabet of 4 gives the bytes 0 to 3. It must lie between 1
    // and 256.
    std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(pick(rng));
    return bytes;
}

} // namespace velmo::lzfse::test
