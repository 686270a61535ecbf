#pragma once

#include <memory>
#include <string>

#include "platform/bytes.hpp"

typedef struct evp_pkey_st EVP_PKEY;

namespace velmo::updates::testing {

// A fresh Ed25519 key pair made for one test, so that no private key is ever kept in the tree.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    // The 32 raw public key bytes in base64, as the bundle carries them.
    std::string publicKeyBase64() const;
    // The signature over the bytes, in base64, as the feed carries it.
    std::string signBase64(const platform::Bytes& message) const;

    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_;
};

std::string base64Of(const platform::Bytes& bytes);
std::string sha256HexOf(const platform::Bytes& bytes);

} // namespace velmo::updates::testing
