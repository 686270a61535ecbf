#pragma once

typedef struct _GTlsCertificate GTlsCertificate;

namespace velmo::updates::testing {

// A certificate for 127.0.0.1 signed by its own fresh key: what an impostor on the network could
// present. No system trusts it.
GTlsCertificate* makeSelfSignedCertificate();

} // namespace velmo::updates::testing
