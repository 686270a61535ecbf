#include "updates/encoding.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>

namespace velmo::updates {

std::optional<platform::Bytes> decodeHex(std::string_view text) {
    // OpenSSL reads the text up to its terminating zero; a zero inside would end it early.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (text.empty()) return platform::Bytes{};
    const std::string terminated(text);
    platform::Bytes bytes(text.size() / 2);
    std::size_t length = 0;
    // No separator between the pairs of digits: every character must be a digit.
    if (OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &length, terminated.c_str(), '\0') != 1) return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::optional<platform::Bytes> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return platform::Bytes{};
    platform::Bytes bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // The decoder counts padding as zero bytes, skips whitespace and allows non-zero spare bits:
    // only text that the same bytes encode back to exactly is the canonical form.
    const auto padding = static_cast<std::size_t>(text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0);
    if (static_cast<std::size_t>(decoded) < padding) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    std::string encoded(text.size() + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), bytes.data(), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (encoded != text) return std::nullopt;
    return bytes;
}

} // namespace velmo::updates
