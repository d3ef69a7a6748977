/*
 * Checks password-based AES encryption of text and bytes, with the cipher text of the text form
 * carried as base64. Fixed vectors computed with other tools pin the key derivation and the
 * format, and round trips cover inputs of other sizes and contents. The remaining tests sort
 * failures by type: unusable arguments or settings give std::invalid_argument, while cipher text
 * that decodes but cannot be decrypted gives std::runtime_error. The cases share one group of
 * constant settings and copy it when they need to change a member.
 */
#include "sdk/core/KxAESUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Test-only values; a real deployment supplies its own.
const KxAESSettings kSettings{
    .DecryptKey = "Altrix-Test-Key1",
    .iv = "AAECAwQFBgcICQoLDA0ODw==",    // bytes 00 01 ... 0f
    .salt = "c2FsdC1mb3ItdGVzdHMhIQ==",  // "salt-for-tests!!"
};

// Copies byte for byte, so UTF-8 text keeps its encoding.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Expected texts made outside this code, with Python's hashlib and the openssl tool:
//   t = sha1(b"Altrix-Test-Key1" + b64decode(salt)); 98 times t = sha1(t)
//   key = sha1(t) + sha1(b"1" + t)[:12]
//     = ff6dba7241abe8dc341c8e8349e1973fd027d5d197b7a6a29d255827b54fb695
//   printf '%s' PLAIN | openssl enc -aes-256-cbc -K <key> -iv 000102030405060708090a0b0c0d0e0f -base64 -A
TEST(KxAESUtils, EncryptsToTheIndependentlyComputedVectors) {
    struct Vector {
        std::string plain;
        std::string base64;
    };
    // The padding shows in the lengths: the first text is 37 bytes and fills 48, which is 64
    // base64 characters; 16 bytes grow to 32, and a single byte to 16.
    const Vector vectors[] = {
        {R"({"event_key":"进入游戏","uid":-1})",
         "M7iu0pePjvuE3id9lOQISBO0tGq9Y2JWkQ51f+eaYul7jFFaDlJ/Nvbe80HjtUpf"},
        {"0123456789abcdef", "I35Y0/0jj1j532qX/ufIt06via65FS5NQ5THcLhxx/I="},  // a whole block of padding
        {"a", "6XBqAbKF02qB0LkxrzKQGZ=="},
    };
    // Checking against fixed texts in both directions catches a change to derivation or mode that
    // a round trip would miss, because there both halves would change together.
    for (const auto& v : vectors) {
        EXPECT_EQ(KxAESUtils::AESEncrypt(v.plain, kSettings), v.base64) << v.plain;
        EXPECT_EQ(KxAESUtils::AESDecrypt(v.base64, kSettings), v.plain) << v.plain;
    }
}

TEST(KxAESUtils, DecryptReversesEncrypt) {
    // The explicit length 10 keeps the zero byte and what follows it; without it the string would
    // end at "nul". The long text is 1003 bytes, so it spans many blocks and ends inside one.
    const std::string texts[] = {"x", "隐私弹窗关闭！ ", std::string(1000, 'z') + "尾",
                                 std::string("nul\0inside", 10)};
    for (const auto& text : texts)
        EXPECT_EQ(KxAESUtils::AESDecrypt(KxAESUtils::AESEncrypt(text, kSettings), kSettings), text);
}

TEST(KxAESUtils, ByteDecryptUsesTheGivenPassword) {
    KxAESSettings other = kSettings;
    other.DecryptKey = "Another-Key-0002";
    const auto cipherBytes = KxAESUtils::AESEncrypt(bytes("payload"), other);
    // The settings passed here hold a different DecryptKey, so success shows that the password
    // argument is the one used; the settings supply the iv and salt, which are the same in both.
    EXPECT_EQ(KxAESUtils::AESDecrypt(cipherBytes, "Another-Key-0002", kSettings), bytes("payload"));
    EXPECT_NE(cipherBytes, KxAESUtils::AESEncrypt(bytes("payload"), kSettings));
}

// Requires both the exception type and its exact message. Any other type is not caught here and
// fails the test by escaping from it.
void expectInvalid(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

TEST(KxAESUtils, RejectsEmptyInputAndPasswordWithTheirMessages) {
    KxAESSettings noPassword = kSettings;
    noPassword.DecryptKey.clear();
    expectInvalid([] { KxAESUtils::AESEncrypt(std::string(), kSettings); }, "明文不得为空");
    expectInvalid([] { KxAESUtils::AESEncrypt(std::vector<std::uint8_t>(), kSettings); }, "明文不得为空");
    expectInvalid([] { KxAESUtils::AESDecrypt(std::string(), kSettings); }, "密文不得为空");
    expectInvalid([] { KxAESUtils::AESDecrypt(std::vector<std::uint8_t>(), "k", kSettings); },
                  "密文不得为空");
    expectInvalid([&] { KxAESUtils::AESEncrypt("text", noPassword); }, "密钥不得为空");
    // A valid cipher text, so the empty password is the only thing left to reject.
    expectInvalid([&] { KxAESUtils::AESDecrypt("6XBqAbKF02qB0LkxrzKQGZ==", noPassword); }, "密钥不得为空");
    // An empty password argument is an error even though the settings hold a usable key: there is
    // no falling back to DecryptKey. The 16 bytes make one whole block, so the length is not at
    // fault.
    expectInvalid([] { KxAESUtils::AESDecrypt(bytes("0123456789abcdef"), "", kSettings); }, "密钥不得为空");
}

TEST(KxAESUtils, MalformedBase64FailsCleanly) {
    // In turn: a missing padding sign, a space, a padding sign in the middle, one sign too many, a
    // character outside the alphabet, and nothing but padding.
    for (const std::string text :
         {"6XOfCrCJ55nO0JvyjrHUMA=", "6XOf CrCJ55nO0JvyjrHUMA==", "6XOfCrCJ55nO0Jvy=rHUMA==",
          "6XBqAbKF02qB0LkxrzKQGZ===", "6XOfCrCJ55nO0JvyjrHUMA#=", "===="}) {
        EXPECT_THROW(KxAESUtils::AESDecrypt(text, kSettings), std::invalid_argument) << text;
    }
}

TEST(KxAESUtils, WrongPasswordOrBrokenCipherTextFailsCleanly) {
    KxAESSettings wrong = kSettings;
    wrong.DecryptKey = "Altrix-Test-Key2";
    const std::string cipherText = "M7iu0pePjvuE3id9lOQISBO0tGq9Y2JWkQ51f+eaYul7jFFaDlJ/Nvbe80HjtUpf";
    // A wrong key shows up only through bad padding, which random bytes pass about once in 256
    // times. The fixed text and passwords make the outcome the same on every run.
    EXPECT_THROW(KxAESUtils::AESDecrypt(cipherText, wrong), std::runtime_error);
    // 15 bytes: not a whole number of blocks.
    EXPECT_THROW(KxAESUtils::AESDecrypt("6XOfCrCJ55nO0JvyjrHU", kSettings), std::runtime_error);
    // The last block cut off: the padding no longer checks out.
    EXPECT_THROW(KxAESUtils::AESDecrypt("M7iu0pePjvuE3id9lOQISBO0tGq9Y2JWkQ51f+eaYuk=", kSettings),
                 std::runtime_error);
    // A failure leaves nothing behind: the next call works.
    EXPECT_EQ(KxAESUtils::AESDecrypt(cipherText, kSettings), R"({"event_key":"进入游戏","uid":-1})");
}

TEST(KxAESUtils, RejectsIvAndSaltSettingsThatAreNotSixteenBytes) {
    // The iv and the salt are broken one at a time while the other stays good, so each must be
    // checked by itself. The last salt is valid base64 but decodes to only 4 bytes.
    const std::pair<std::string, std::string> broken[] = {
        {"", kSettings.salt},
        {"AAECAwQFBgcICQoLDA0O", kSettings.salt},  // 15 bytes
        {"not base64!", kSettings.salt},
        {kSettings.iv, ""},
        {kSettings.iv, "c2FsdA=="},
    };
    for (const auto& [iv, salt] : broken) {
        const KxAESSettings settings{.DecryptKey = kSettings.DecryptKey, .iv = iv, .salt = salt};
        EXPECT_THROW(KxAESUtils::AESEncrypt("text", settings), std::invalid_argument) << iv << " / " << salt;
    }
}

}  // namespace
