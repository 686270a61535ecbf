/*
 * Makes real Ed25519 signatures through OpenSSL so that tests can play the publisher's side, and
 * turns raw bytes into the base64 and hex text that bundles and feeds hold.
 */
#include "test_signing_key.hpp"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace velmo::updates::testing {

TestSigningKey::TestSigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
    if (key_ == nullptr) throw std::runtime_error("cannot make an Ed25519 key");
}

TestSigningKey::~TestSigningKey() { EVP_PKEY_free(key_); }

std::string TestSigningKey::publicKeyBase64() const {
    platform::Bytes raw(32);
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_, raw.data(), &length) != 1) throw std::runtime_error("no public key");
    raw.resize(length);
    return base64Of(raw);
}

std::string TestSigningKey::signBase64(const platform::Bytes& message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    platform::Bytes signature(64);
    std::size_t length = signature.size();
    // Ed25519 hashes the message itself, so the digest argument stays null and the whole message
    // goes through one EVP_DigestSign call instead of several updates.
    const bool signedOk = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_) == 1 &&
                          EVP_DigestSign(context, signature.data(), &length, message.data(), message.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signedOk) throw std::runtime_error("cannot sign");
    signature.resize(length);
    return base64Of(signature);
}

std::string base64Of(const platform::Bytes& bytes) {
    // Each group of up to 3 bytes takes 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL: 32 bytes need 4 * 11 + 1 = 45, and the returned length of 44 then trims the NUL off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string sha256HexOf(const platform::Bytes& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first, so 0x0a becomes "0a" and a SHA-256 digest gives 64 digits.
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0xf];
    }
    return hex;
}

} // namespace velmo::updates::testing
