#pragma once

#include "updates/services.hpp"

namespace velmo::gtk {

// SHA-256 and Ed25519 through OpenSSL's EVP interface.
class UpdatePackageVerifier final : public updates::PackageVerifier {
public:
    updates::Verification verify(const platform::Bytes& package, const platform::Bytes& sha256,
                                 const platform::Bytes& signature, const platform::Bytes& publicKey) const override;
};

} // namespace velmo::gtk
