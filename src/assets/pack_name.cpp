#include "assets/pack_name.hpp"

#include <openssl/evp.h>

#include <array>

namespace velmo {

namespace {

// Fetched once: looking the algorithm up on every call takes the provider's locks each time.
const EVP_MD* sha256() {
    static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return digest;
}

} // namespace

std::optional<std::string> packFileName(std::string_view assetPath) {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    const EVP_MD* algorithm = sha256();
    if (!algorithm || EVP_Digest(assetPath.data(), assetPath.size(), digest.data(), &size, algorithm, nullptr) != 1 ||
        size != digest.size())
        return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    name.reserve(2 * digest.size() + 5);
    for (const unsigned char byte : digest) {
        name += hex[byte >> 4];
        name += hex[byte & 15];
    }
    name += ".pack";
    return name;
}

} // namespace velmo
