/*
 * Accepts a package only if its SHA-256 digest matches and its Ed25519 signature verifies over the
 * full package bytes. The digest is checked first and decides which failure is reported. Library
 * errors count as a failed check, so they never lead to a valid result.
 */
#include "platform/gtk/updates/update_package_verifier.hpp"

#include <openssl/crypto.h>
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

bool digestMatches(const platform::Bytes& package, const platform::Bytes& expected) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(package.data(), package.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return false;
    // The sizes must be compared first, because CRYPTO_memcmp reads length bytes from both sides:
    // an expected digest of 20 bytes would be read past its end for the 32 of SHA-256.
    return expected.size() == length && CRYPTO_memcmp(digest.data(), expected.data(), length) == 0;
}

bool signatureMatches(const platform::Bytes& package, const platform::Bytes& signature,
                      const platform::Bytes& publicKey) {
    // The unique_ptrs free the key and the context on each return path. A key of the wrong length
    // comes back null.
    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    // Ed25519 signs the message itself, so the digest argument stays null.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // The result is compared with 1 since a mismatch gives 0 and other errors may give negative
    // values.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), package.data(), package.size()) == 1;
}

} // namespace

updates::Verification UpdatePackageVerifier::verify(const platform::Bytes& package, const platform::Bytes& sha256,
                                                    const platform::Bytes& signature,
                                                    const platform::Bytes& publicKey) const {
    // A package that fails both checks is reported as digestMismatch, as the signature is then not
    // examined.
    if (!digestMatches(package, sha256)) return updates::Verification::digestMismatch;
    if (!signatureMatches(package, signature, publicKey)) return updates::Verification::badSignature;
    return updates::Verification::valid;
}

} // namespace velmo::gtk
