/*
 * Checks Ed25519 signatures and computes SHA-256 digests with OpenSSL. The two operations share no
 * state, and a failure inside the library comes back as false or as empty bytes.
 */
#include "platform/gtk/updates/openssl_update_verifier.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace velmo::gtk {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

bool OpenSslUpdateVerifier::isSignedBy(std::string_view message, const platform::Bytes& signature,
                                       const platform::Bytes& publicKey) const {
    // A raw Ed25519 public key is 32 bytes; any other length gives a null key, which ends in false
    // below.
    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    // Ed25519 signs the message itself, so the digest argument stays null.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a good signature. Errors may be negative, which would count as true if the
    // result were converted directly to bool.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

platform::Bytes OpenSslUpdateVerifier::sha256Of(const platform::Bytes& data) const {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    // The buffer has room for the longest digest, but SHA-256 fills 32 bytes, and just those are
    // returned.
    return platform::Bytes(digest.begin(), digest.begin() + length);
}

} // namespace velmo::gtk
