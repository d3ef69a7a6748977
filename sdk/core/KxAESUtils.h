#pragma once
// The payload cipher of the analytics protocol: AES-256-CBC with PKCS#7 padding, its key derived
// from a password with SHA-1 (100 rounds of PBKDF1, extended beyond one hash the way the classic
// password-derive-bytes scheme does), texts carried as Base64.
//
// The password, IV and salt are secrets of the deployment: callers hand them in from the
// deployment settings, and nothing here stores or logs them.
#include <cstdint>
#include <string>
#include <vector>

struct KxAESSettings {
    std::string DecryptKey;  // the password
    std::string iv;          // Base64 text of 16 bytes
    std::string salt;        // Base64 text of 16 bytes
};

// Every operation throws std::invalid_argument for bad input: an empty input ("明文不得为空" /
// "密文不得为空"), an empty password ("密钥不得为空"), text that is not Base64, or IV and salt
// settings that are not Base64 of 16 bytes. A failure of the cipher itself (bad padding, a wrong
// length, which is also what a wrong password usually gives) throws std::runtime_error with the
// crypto library's own text.
class KxAESUtils {
public:
    // Base64 of the encrypted UTF-8 bytes of the text, with the settings' password.
    static std::string AESEncrypt(const std::string& EncryptString, const KxAESSettings& settings);
    static std::vector<std::uint8_t> AESEncrypt(const std::vector<std::uint8_t>& EncryptByte,
                                                const KxAESSettings& settings);
    // Reverses AESEncrypt(EncryptString, settings).
    static std::string AESDecrypt(const std::string& DecryptString, const KxAESSettings& settings);
    // Decrypts with the given password; the IV and salt come from the settings.
    static std::vector<std::uint8_t> AESDecrypt(const std::vector<std::uint8_t>& DecryptByte,
                                                const std::string& DecryptKey, const KxAESSettings& settings);
};
