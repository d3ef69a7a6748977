#pragma once
// A fresh self-signed certificate for 127.0.0.1 and its key, written as PEM files, for a TLS
// server that no trusted authority vouches for.
#include <filesystem>

namespace engine::test {

struct CertificateFiles {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
};

CertificateFiles writeSelfSignedCertificate(const std::filesystem::path& folder);

}  // namespace engine::test
