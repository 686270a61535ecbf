#pragma once

#include "updates/services.hpp"

namespace velmo::gtk {

// Ed25519 and SHA-256 through OpenSSL's EVP interface.
class OpenSslUpdateVerifier final : public updates::UpdateVerifier {
public:
    bool isSignedBy(std::string_view message, const platform::Bytes& signature,
                    const platform::Bytes& publicKey) const override;
    platform::Bytes sha256Of(const platform::Bytes& data) const override;
};

} // namespace velmo::gtk
