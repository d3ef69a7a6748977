/*
 * Resolves server addresses, cipher settings and company texts from built-in defaults, an optional
 * JSON file and environment variables, with later sources overriding earlier ones. load fills the
 * static fields, through apply for plain texts and applyUrl for addresses that must pass
 * checkedBaseUrl. The getters load on demand if nothing has been loaded yet. They return
 * references to the static fields, whose contents a later load or reset changes in place.
 */
#include "sdk/core/KxDeploymentSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "sdk/core/KxJson.h"

// Set as the last step of load and cleared by reset; while it is false, the next getter triggers a
// load.
bool KxDeploymentSettings::loaded_ = false;
std::string KxDeploymentSettings::analyticsBaseUrl_;
KxAESSettings KxDeploymentSettings::aesSettings_;
std::string KxDeploymentSettings::privacyImageBaseUrl_;
std::string KxDeploymentSettings::companySubject_;
std::string KxDeploymentSettings::companyContact_;

namespace {

constexpr const char* logPrefix = "KxDeploymentSettings: ";

// One setting, named by its file key and its environment variable.
struct Setting {
    const char* fileKey;
    const char* environmentVariable;
};

constexpr Setting analyticsUrl{"analytics_url", "ALTRIX_ANALYTICS_URL"};
constexpr Setting aesPassword{"aes_password", "ALTRIX_AES_PASSWORD"};
constexpr Setting aesIv{"aes_iv", "ALTRIX_AES_IV"};
constexpr Setting aesSalt{"aes_salt", "ALTRIX_AES_SALT"};
// The settings whose presence in the file makes load check who can read that file.
constexpr Setting cipherSettings[] = {aesPassword, aesIv, aesSalt};
constexpr Setting privacyImageUrl{"privacy_image_url", "ALTRIX_PRIVACY_IMAGE_URL"};
constexpr Setting companySubjectSetting{"company_subject", "ALTRIX_COMPANY_SUBJECT"};
constexpr Setting companyContactSetting{"company_contact", "ALTRIX_COMPANY_CONTACT"};

// The text to use for a URL, or nothing (after a log line) when it cannot serve as a server's
// base URL (`what` names the server). A trailing "/" is added: paths are appended to it.
std::optional<std::string> checkedBaseUrl(std::string url, const std::string& source,
                                          const std::string& what) {
    // The comparison is case-sensitive, so only lower-case schemes are accepted.
    const bool http = url.starts_with("http://");
    const bool https = url.starts_with("https://");
    const std::size_t hostStart = http ? 7 : 8;
    const std::string authority =
        (http || https) ? url.substr(hostStart, url.find('/', hostStart) - hostStart) : std::string();
    if (!http && !https) {
        engine::log::error(logPrefix + source + " 的" + what + "地址不是 http 或 https 地址，已忽略");
        return std::nullopt;
    }
    // Credentials in the URL would reach the log and the trace with every request.
    if (authority.find('@') != std::string::npos) {
        // The message names the source and the server but not the address itself, which would put
        // the credentials in the log.
        engine::log::error(logPrefix + source + " 的" + what + "地址含有用户信息，已忽略");
        return std::nullopt;
    }
    if (authority.empty()) {
        engine::log::error(logPrefix + source + " 的" + what + "地址没有主机名，已忽略");
        return std::nullopt;
    }
    if (!url.ends_with('/')) url += '/';
    return url;
}

std::optional<std::string> environmentValue(const Setting& setting) {
    const char* value = std::getenv(setting.environmentVariable);
    // A variable set to an empty text counts as unset, so it cannot blank out a value from the
    // file. An empty string in the file does replace the default of a plain text.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The file's document, or null when it is absent, unreadable or not a JSON object (logged, except
// when absent).
KxJson readDocument(const std::filesystem::path& file) {
    // With an error code, exists does not throw; if the check itself fails it answers false, and
    // the file is treated as absent.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return nullptr;
    const std::optional<std::string> text = engine::readFile(file);
    // Text that could not be read leaves a null value here, so the one object test below covers it
    // together with valid JSON of another kind, such as an array.
    KxJson document = text ? engine::parseJsonOrDiscarded(*text) : KxJson();
    if (!document.is_object()) {
        engine::log::error(logPrefix + file.string() + " 不是可读的 JSON 对象，忽略该文件");
        return nullptr;
    }
    return document;
}

std::optional<std::string> fileValue(const KxJson& document, const Setting& setting,
                                     const std::string& source) {
    // A null document simply has no values, which lets load run the same steps with or without a
    // file.
    if (!document.is_object() || !document.contains(setting.fileKey)) return std::nullopt;
    const KxJson& value = document.at(setting.fileKey);
    if (!value.is_string()) {
        engine::log::error(logPrefix + source + " 的 " + setting.fileKey + " 不是字符串，已忽略");
        return std::nullopt;
    }
    return value.get<std::string>();
}

// A secret in a file that other users can read is not kept secret by its file.
void warnWhenOthersCanRead(const std::filesystem::path& file) {
    // If the status cannot be read, the check is skipped without a message.
    std::error_code error;
    const auto permissions = std::filesystem::status(file, error).permissions();
    if (error) return;
    using std::filesystem::perms;
    // Either read bit is enough: modes 640 and 644 give the message, 600 does not. The values from
    // the file stay in use all the same.
    if ((permissions & (perms::group_read | perms::others_read)) != perms::none) {
        engine::log::error(logPrefix + file.string() +
                           " 含有加密设置，但其他用户可读；请改用环境变量或把权限设为 600");
    }
}

}  // namespace

void KxDeploymentSettings::load(const std::filesystem::path& dataFolder,
                                const std::optional<std::string>& recordedAnalyticsUrl) {
    // Every field starts again from its default, so a second load carries nothing over from the
    // first.
    analyticsBaseUrl_ = DefaultAnalyticsUrl;
    aesSettings_ = {};
    // An empty data folder means that no file is looked for, leaving the defaults, the environment
    // and any recorded address.
    const std::filesystem::path file = dataFolder.empty() ? std::filesystem::path() : dataFolder / FileName;
    const KxJson document = file.empty() ? KxJson() : readDocument(file);
    const std::string fileSource = file.string();

    const auto apply = [&](const Setting& setting, std::string& target) {
        // The order sets the precedence: the environment is applied after the file and wins when
        // both have a value.
        if (auto value = fileValue(document, setting, fileSource)) target = *value;
        if (auto value = environmentValue(setting)) target = *value;
    };
    const auto applyUrl = [&](const Setting& setting, const std::string& what, std::string& target) {
        if (auto value = fileValue(document, setting, fileSource)) {
            // A refused address leaves the target as it was, so a bad variable falls back to the
            // file's address, and a bad address in the file to the default.
            if (auto url = checkedBaseUrl(*value, fileSource, what)) target = *url;
        }
        if (auto value = environmentValue(setting)) {
            if (auto url = checkedBaseUrl(*value, setting.environmentVariable, what)) target = *url;
        }
    };
    applyUrl(analyticsUrl, "分析服务器", analyticsBaseUrl_);
    // Applied after the file and the environment, so a recorded address overrides both. If it is
    // refused, the address resolved so far remains.
    if (recordedAnalyticsUrl) {
        if (auto url = checkedBaseUrl(*recordedAnalyticsUrl, "recording", "分析服务器"))
            analyticsBaseUrl_ = *url;
    }
    privacyImageBaseUrl_ = DefaultPrivacyImageUrl;
    companySubject_ = DefaultCompanySubject;
    companyContact_ = DefaultCompanyContact;
    applyUrl(privacyImageUrl, "隐私协议图片服务器", privacyImageBaseUrl_);
    apply(companySubjectSetting, companySubject_);
    apply(companyContactSetting, companyContact_);
    apply(aesPassword, aesSettings_.DecryptKey);
    apply(aesIv, aesSettings_.iv);
    apply(aesSalt, aesSettings_.salt);

    // The key's presence counts, not its use: a secret in the file is still exposed there when an
    // environment variable overrides it.
    const bool fileHoldsSecret =
        document.is_object() && std::ranges::any_of(cipherSettings, [&](const Setting& setting) {
            return document.contains(setting.fileKey);
        });
    if (fileHoldsSecret) warnWhenOthersCanRead(file);

    // For the password, IV and salt the log line tells only whether each is set, not its value.
    const auto setText = [](const std::string& value) { return value.empty() ? "未设置" : "已设置"; };
    engine::log::info(std::string(logPrefix) + "分析服务器 " + analyticsBaseUrl_ + "，加密密码" +
                      setText(aesSettings_.DecryptKey) + "，IV" + setText(aesSettings_.iv) + "，盐" +
                      setText(aesSettings_.salt));
    loaded_ = true;
}

const std::string& KxDeploymentSettings::analyticsBaseUrl() {
    ensureLoaded();
    return analyticsBaseUrl_;
}

const KxAESSettings& KxDeploymentSettings::aesSettings() {
    ensureLoaded();
    return aesSettings_;
}

const std::string& KxDeploymentSettings::privacyImageBaseUrl() {
    ensureLoaded();
    return privacyImageBaseUrl_;
}

const std::string& KxDeploymentSettings::companySubject() {
    ensureLoaded();
    return companySubject_;
}

const std::string& KxDeploymentSettings::companyContact() {
    ensureLoaded();
    return companyContact_;
}

void KxDeploymentSettings::ensureLoaded() {
    // Loads with an empty data folder, so the settings file plays no part. For the file to count,
    // load must be called with the folder before the first getter; a later call still replaces the
    // values.
    if (!loaded_) load({});
}

// After this the next getter loads again from the defaults and the environment, without a file,
// unless load is called first.
void KxDeploymentSettings::reset() {
    loaded_ = false;
    analyticsBaseUrl_.clear();
    aesSettings_ = {};
    privacyImageBaseUrl_.clear();
    companySubject_.clear();
    companyContact_.clear();
}
