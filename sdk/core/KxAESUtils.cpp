/*
 * Encrypts and decrypts byte buffers through OpenSSL's EVP interface and wraps the text forms in
 * Base64. The public methods all end in runAes, which checks its input, decodes the IV and salt,
 * derives the key and runs the cipher in the requested direction. A text is encrypted as bytes and
 * then encoded; decryption undoes these steps in reverse order. No key is kept between calls, so
 * each run of the cipher pays for a full derivation.
 */
#include "sdk/core/KxAESUtils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Sha1 = std::array<std::uint8_t, 20>;
// The AES block in bytes. It is also the length demanded of the decoded IV and salt, and the spare
// room in the output buffer.
constexpr std::size_t kBlockSize = 16;
// Counts the first hash of password and salt and the last one that gives block 0, so the loop in
// deriveKey runs 98 times: 1 + 98 + 1 = 100.
constexpr int kIterations = 100;

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// --- Base64 -------------------------------------------------------------------------------------

std::string toBase64(std::span<const std::uint8_t> bytes) {
    // Four letters for each started group of three bytes: 16 bytes give 4 * (18 / 3) = 24 letters.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict: whole quads of the standard alphabet, '=' only as the final padding. The crypto
// library's decoder alone would accept stray padding and report padded lengths.
std::optional<Bytes> fromBase64(std::string_view text) {
    // Empty text passes and decodes to no bytes; settingBytes then refuses it by size and runAes
    // as empty input.
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding. In "A===" the second character is therefore checked as a
    // letter and the text is refused.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i + padding < text.size(); ++i)
        if (!isBase64Letter(text[i])) return std::nullopt;
    Bytes bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" reports 3, and taking off its 2 padding
    // characters leaves the 1 real byte.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

// The caller supplies the message, so the exception tells which setting is wrong without showing
// its value.
Bytes settingBytes(const std::string& base64, const char* problem) {
    auto bytes = fromBase64(base64);
    if (!bytes || bytes->size() != kBlockSize) throw std::invalid_argument(problem);
    return *bytes;
}

// --- Key derivation -----------------------------------------------------------------------------

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Hashes the parts in order as one continuous message, with no separator between them. After a
// failed step ok stays false, the remaining steps are skipped and the function throws.
Sha1 sha1(std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    Sha1 digest{};
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) == 1;
    for (const auto& part : parts) ok = ok && EVP_DigestUpdate(context.get(), part.data(), part.size()) == 1;
    ok = ok && EVP_DigestFinal_ex(context.get(), digest.data(), nullptr) == 1;
    if (!ok) throw std::runtime_error("SHA-1 failed");
    return digest;
}

// Key material is wiped when it goes out of scope, on every way out.
struct Key {
    // The 32 bytes AES-256 needs. The running hash lives beside them in seed, not in a local of
    // deriveKey, so the destructor wipes it even when a later hash throws.
    std::array<std::uint8_t, 32> bytes{};
    Sha1 seed{};
    ~Key() {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        OPENSSL_cleanse(seed.data(), seed.size());
    }
};

// T1 = SHA-1(password, salt), T(i+1) = SHA-1(T(i)) up to T99; block 0 = SHA-1(T99), block k =
// SHA-1(decimal k, T99); the key is block 0 and the first 12 bytes of block 1.
void deriveKey(const std::string& password, const Bytes& salt, Key& key) {
    // The seed is now T1; the loop below takes i from 2 to 99 and leaves T99 in it.
    key.seed = sha1({bytesOf(password), salt});
    for (int i = 2; i < kIterations; ++i) key.seed = sha1({key.seed});
    Sha1 block0 = sha1({key.seed});
    // The prefix is the character "1", not a byte of value 1. A change to it, to the order of the
    // parts or to the round count gives another key, and existing ciphertexts no longer decrypt.
    Sha1 block1 = sha1({bytesOf("1"), key.seed});
    std::copy(block0.begin(), block0.end(), key.bytes.begin());
    // Block 0 fills 20 of the 32 bytes, so 32 - 20 = 12 come from block 1.
    std::copy_n(block1.begin(), key.bytes.size() - block0.size(), key.bytes.begin() + block0.size());
    OPENSSL_cleanse(block0.data(), block0.size());
    OPENSSL_cleanse(block1.data(), block1.size());
}

// --- Cipher -------------------------------------------------------------------------------------

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Reports the oldest error in OpenSSL's queue for this thread, then empties the queue so that
// leftovers are not blamed for a later failure.
[[noreturn]] void throwCryptoError() {
    std::array<char, 256> text{};
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) throw std::runtime_error("AES failed");
    ERR_error_string_n(code, text.data(), text.size());
    throw std::runtime_error(text.data());
}

enum class Direction { Encrypt, Decrypt };

Bytes runAes(Direction direction, const Bytes& input, const std::string& password,
             const KxAESSettings& settings) {
    // These checks and the decoding of IV and salt come before the key derivation, so bad
    // arguments fail without any hashing.
    if (input.empty())
        throw std::invalid_argument(direction == Direction::Encrypt ? "明文不得为空" : "密文不得为空");
    if (password.empty()) throw std::invalid_argument("密钥不得为空");
    const Bytes iv = settingBytes(settings.iv, "IV 设置不是 16 字节的 Base64 文本");
    const Bytes salt = settingBytes(settings.salt, "盐值设置不是 16 字节的 Base64 文本");
    Key key;
    deriveKey(password, salt, key);

    // Freed on every way out, errors included.
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv.data(),
                                      encrypt) != 1)
        throwCryptoError();

    // Padding adds 1 to 16 bytes when encrypting, so 16 bytes of input become 32. One block more
    // than the input is therefore enough room.
    Bytes output(input.size() + kBlockSize);
    int length = 0;
    int finalLength = 0;
    // The final call writes directly behind what the update produced. When decrypting it is the
    // step that checks the padding, so no plaintext is returned unless it succeeds.
    if (EVP_CipherUpdate(context.get(), output.data(), &length, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + length, &finalLength) != 1)
        throwCryptoError();
    output.resize(static_cast<std::size_t>(length + finalLength));
    return output;
}

}  // namespace

std::string KxAESUtils::AESEncrypt(const std::string& EncryptString, const KxAESSettings& settings) {
    const auto text = bytesOf(EncryptString);
    return toBase64(AESEncrypt(Bytes(text.begin(), text.end()), settings));
}

std::vector<std::uint8_t> KxAESUtils::AESEncrypt(const std::vector<std::uint8_t>& EncryptByte,
                                                 const KxAESSettings& settings) {
    return runAes(Direction::Encrypt, EncryptByte, settings.DecryptKey, settings);
}

std::string KxAESUtils::AESDecrypt(const std::string& DecryptString, const KxAESSettings& settings) {
    const auto cipherText = fromBase64(DecryptString);
    if (!cipherText) throw std::invalid_argument("密文不是有效的 Base64 文本");
    const Bytes plain = AESDecrypt(*cipherText, settings.DecryptKey, settings);
    return std::string(plain.begin(), plain.end());
}

// Uses the DecryptKey argument and ignores the field of the same name in settings; the text
// overload passes that field in here.
std::vector<std::uint8_t> KxAESUtils::AESDecrypt(const std::vector<std::uint8_t>& DecryptByte,
                                                 const std::string& DecryptKey,
                                                 const KxAESSettings& settings) {
    return runAes(Direction::Decrypt, DecryptByte, DecryptKey, settings);
}
