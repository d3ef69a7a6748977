// Deployment settings: the defaults, the data folder's file, the environment over the file, refused
// URLs, and secrets that never reach the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/base/log.h"
#include "sdk/core/KxAESUtils.h"
#include "sdk/core/KxDeploymentSettings.h"

namespace {

constexpr const char* variables[] = {
    "ALTRIX_ANALYTICS_URL",     "ALTRIX_AES_PASSWORD",    "ALTRIX_AES_IV",         "ALTRIX_AES_SALT",
    "ALTRIX_PRIVACY_IMAGE_URL", "ALTRIX_COMPANY_SUBJECT", "ALTRIX_COMPANY_CONTACT"};

// Distinct, recognisable texts: a secret found in the log is found by these.
constexpr const char* filePassword = "FilePassword0001";
constexpr const char* envPassword = "EnvPassword00002";
constexpr const char* iv = "AAECAwQFBgcICQoLDA0ODw==";
constexpr const char* salt = "EBESExQVFhcYGRobHB0eHw==";

class DeploymentSettings : public ::testing::Test {
protected:
    DeploymentSettings() {
        for (const char* name : variables) {
            if (const char* value = std::getenv(name)) saved[name] = value;
            ::unsetenv(name);
        }
        std::filesystem::create_directories(folder);
        KxDeploymentSettings::reset();
    }
    ~DeploymentSettings() override {
        for (const char* name : variables) ::unsetenv(name);
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(folder);
        KxDeploymentSettings::reset();
    }

    void writeFile(const std::string& text,
                   std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write) {
        const auto file = folder / "deployment.json";
        std::ofstream(file, std::ios::trunc) << text;
        std::filesystem::permissions(file, permissions);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kx-deployment-" + std::to_string(::getpid()));
    std::map<std::string, std::string> saved;
    engine::LogCapture logs;
};

TEST_F(DeploymentSettings, WithoutFileOrEnvironmentTheUrlIsTheLocalCollectorAndTheCipherHasNoSecret) {
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "http://127.0.0.1:8780/");
    EXPECT_EQ(KxDeploymentSettings::aesSettings().DecryptKey, "");
    EXPECT_EQ(KxDeploymentSettings::aesSettings().iv, "");
    EXPECT_EQ(KxDeploymentSettings::aesSettings().salt, "");
    EXPECT_THROW(KxAESUtils::AESEncrypt(std::string("text"), KxDeploymentSettings::aesSettings()),
                 std::invalid_argument)
        << "no built-in password";
    EXPECT_TRUE(logs.contains("分析服务器 http://127.0.0.1:8780/，加密密码未设置，IV未设置，盐未设置"))
        << logs.text();
}

TEST_F(DeploymentSettings, ARunThatNeverLoadsReadsTheEnvironmentOnFirstUse) {
    ::setenv("ALTRIX_ANALYTICS_URL", "http://127.0.0.1:9999", 1);
    EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "http://127.0.0.1:9999/") << "the slash is added";
}

TEST_F(DeploymentSettings, TheFileGivesEveryValueAndTheEnvironmentWinsOverIt) {
    writeFile(std::string(R"({"analytics_url": "https://stats.example.com/kx/", "aes_password": ")") +
              filePassword + R"(", "aes_iv": ")" + iv + R"(", "aes_salt": ")" + salt + R"("})");
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "https://stats.example.com/kx/");
    EXPECT_EQ(KxDeploymentSettings::aesSettings().DecryptKey, filePassword);
    EXPECT_EQ(KxDeploymentSettings::aesSettings().iv, iv);
    EXPECT_EQ(KxDeploymentSettings::aesSettings().salt, salt);
    const std::string sealed =
        KxAESUtils::AESEncrypt(std::string("进入游戏"), KxDeploymentSettings::aesSettings());
    EXPECT_EQ(KxAESUtils::AESDecrypt(sealed, KxDeploymentSettings::aesSettings()), "进入游戏");

    ::setenv("ALTRIX_ANALYTICS_URL", "http://127.0.0.2:8780/", 1);
    ::setenv("ALTRIX_AES_PASSWORD", envPassword, 1);
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "http://127.0.0.2:8780/");
    EXPECT_EQ(KxDeploymentSettings::aesSettings().DecryptKey, envPassword);
    EXPECT_EQ(KxDeploymentSettings::aesSettings().iv, iv) << "unset variables leave the file's value";

    EXPECT_FALSE(logs.contains(filePassword)) << logs.text();
    EXPECT_FALSE(logs.contains(envPassword)) << logs.text();
    EXPECT_FALSE(logs.contains(iv)) << logs.text();
    EXPECT_FALSE(logs.contains(salt)) << logs.text();
    EXPECT_TRUE(logs.contains("加密密码已设置，IV已设置，盐已设置")) << logs.text();
}

struct RefusedUrl {
    const char* url;
    const char* line;
};

TEST_F(DeploymentSettings, AnUnusableUrlIsRefusedAndTheEarlierValueKept) {
    const RefusedUrl cases[] = {
        {"ftp://127.0.0.1/", "不是 http 或 https 地址"},
        {"127.0.0.1:8780", "不是 http 或 https 地址"},
        {"http://user:pa55@127.0.0.1:8780/", "含有用户信息"},
        {"https:///path", "没有主机名"},
    };
    writeFile(R"({"analytics_url": "http://127.0.0.1:7000/"})");
    for (const RefusedUrl& c : cases) {
        SCOPED_TRACE(c.url);
        logs.clear();
        ::setenv("ALTRIX_ANALYTICS_URL", c.url, 1);
        KxDeploymentSettings::load(folder);
        EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "http://127.0.0.1:7000/");
        EXPECT_TRUE(logs.contains(std::string("ALTRIX_ANALYTICS_URL 的分析服务器地址") + c.line))
            << logs.text();
        EXPECT_FALSE(logs.contains("pa55")) << logs.text();
    }
}

TEST_F(DeploymentSettings, ThePrivacyPanelsServerAndCompanyComeFromTheFileAndTheEnvironment) {
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::privacyImageBaseUrl(), "http://127.0.0.1:8780/") << "the local collector";
    EXPECT_EQ(KxDeploymentSettings::companySubject(), KxDeploymentSettings::DefaultCompanySubject);
    EXPECT_EQ(KxDeploymentSettings::companyContact(), KxDeploymentSettings::DefaultCompanyContact);

    writeFile(R"({"privacy_image_url": "https://cdn.example.com/kx", "company_subject": "海风互动",
                  "company_contact": "help@haifeng.example"})");
    ::setenv("ALTRIX_COMPANY_CONTACT", "privacy@haifeng.example", 1);
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::privacyImageBaseUrl(), "https://cdn.example.com/kx/");
    EXPECT_EQ(KxDeploymentSettings::companySubject(), "海风互动");
    EXPECT_EQ(KxDeploymentSettings::companyContact(), "privacy@haifeng.example") << "the environment wins";

    ::setenv("ALTRIX_PRIVACY_IMAGE_URL", "http://user:pa55@cdn.example.com/", 1);
    KxDeploymentSettings::load(folder);
    EXPECT_EQ(KxDeploymentSettings::privacyImageBaseUrl(), "https://cdn.example.com/kx/");
    EXPECT_TRUE(logs.contains("ALTRIX_PRIVACY_IMAGE_URL 的隐私协议图片服务器地址含有用户信息"))
        << logs.text();
    EXPECT_FALSE(logs.contains("pa55"));
}

struct BrokenFile {
    const char* name;
    const char* text;
    const char* line;
};

TEST_F(DeploymentSettings, ABrokenFileIsLoggedAndTheDefaultsServe) {
    const BrokenFile cases[] = {
        {"not JSON", R"({"analytics_url": )", "不是可读的 JSON 对象，忽略该文件"},
        {"an array", R"(["http://127.0.0.1:1/"])", "不是可读的 JSON 对象，忽略该文件"},
        {"a number where text belongs", R"({"analytics_url": 8780})", "的 analytics_url 不是字符串，已忽略"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        writeFile(c.text);
        KxDeploymentSettings::load(folder);
        EXPECT_EQ(KxDeploymentSettings::analyticsBaseUrl(), "http://127.0.0.1:8780/");
        EXPECT_TRUE(logs.contains(c.line)) << logs.text();
    }
}

TEST_F(DeploymentSettings, ASecretInAFileOthersCanReadIsWarnedAbout) {
    using std::filesystem::perms;
    const std::string text = std::string(R"({"aes_password": ")") + filePassword + R"("})";
    writeFile(text, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    KxDeploymentSettings::load(folder);
    EXPECT_TRUE(logs.contains("含有加密设置，但其他用户可读")) << logs.text();

    logs.clear();
    writeFile(text);
    KxDeploymentSettings::load(folder);
    EXPECT_FALSE(logs.contains("其他用户可读")) << logs.text();

    logs.clear();
    writeFile(R"({"analytics_url": "http://127.0.0.1:7000/"})",
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    KxDeploymentSettings::load(folder);
    EXPECT_FALSE(logs.contains("其他用户可读")) << "a URL is no secret\n" << logs.text();
}

}  // namespace
