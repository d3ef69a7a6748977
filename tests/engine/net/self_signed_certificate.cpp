/*
 * Makes a P-256 key and an X.509 certificate in memory, signs the certificate with that same key
 * and writes both as PEM into the given folder. Subject and issuer share one name. Each OpenSSL
 * object and open file is held by a unique_ptr with its own deleter, so a throw part way still
 * frees what was made before it.
 */
#include "self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace engine::test {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionDeleter {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> openForWriting(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return file;
}

}  // namespace

CertificateFiles writeSelfSignedCertificate(const std::filesystem::path& folder) {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    if (!key || !certificate) throw std::runtime_error("cannot make a test certificate");

    // X.509 versions count from zero: 2 means v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // Points into the certificate, which keeps ownership, so entries added here change its subject
    // directly.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // The address matches, so a refusal can only come from the missing chain of trust.
    std::unique_ptr<X509_EXTENSION, ExtensionDeleter> altName(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, const_cast<char*>("IP:127.0.0.1")));
    X509_add_ext(certificate.get(), altName.get(), -1);
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign the test certificate");

    const CertificateFiles files{folder / "server.crt", folder / "server.key"};
    // The temporary closes its file at the end of this statement, so both files are complete on
    // return.
    PEM_write_X509(openForWriting(files.certificate).get(), certificate.get());
    // A null cipher writes the key unencrypted, with no password needed.
    PEM_write_PrivateKey(openForWriting(files.privateKey).get(), key.get(), nullptr, nullptr, 0, nullptr,
                         nullptr);
    return files;
}

}  // namespace engine::test
