#include "self_signed_certificate.hpp"

#include <gio/gio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace velmo::updates::testing {
namespace {

// The data pointer refers to memory inside the BIO, so the text is copied out before the BIO is
// freed.
std::string pemOf(const std::function<int(BIO*)>& write) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

} // namespace

GTlsCertificate* makeSelfSignedCertificate() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* certificate = X509_new();
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts a minute in the past so that the certificate is already valid when it is first used,
    // and ends a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address against this extension, so without it the certificate would fail
    // on its name and not just on its issuer.
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificate, altName, -1);
    X509_EXTENSION_free(altName);
    // The signature covers all the fields set above, so it has to come last.
    X509_sign(certificate, key, EVP_sha256());

    // Certificate and private key go into one text because a server needs both from the same
    // object.
    const std::string pem =
        pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate); }) +
        pemOf([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(certificate);
    EVP_PKEY_free(key);

    GError* error = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_pem(pem.c_str(), -1, &error);
    if (tls == nullptr) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot load the test certificate: " + message);
    }
    return tls;
}

} // namespace velmo::updates::testing
