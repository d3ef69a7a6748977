#pragma once
// Values that belong to a deployment, not to the program: the analytics server's base URL, the
// payload cipher's password, IV and salt, and what the privacy agreement panel shows: the base URL
// of its image server, the company name and the contact address.
//
// Sources, later ones winning: the defaults, the data folder's "deployment.json", the environment
// (ALTRIX_ANALYTICS_URL, ALTRIX_AES_PASSWORD, ALTRIX_AES_IV, ALTRIX_AES_SALT,
// ALTRIX_PRIVACY_IMAGE_URL, ALTRIX_COMPANY_SUBJECT, ALTRIX_COMPANY_CONTACT). The file:
//     {"analytics_url": "https://collector.example/", "aes_password": "...",
//      "aes_iv": "<Base64 of 16 bytes>", "aes_salt": "<Base64 of 16 bytes>",
//      "privacy_image_url": "https://cdn.example/", "company_subject": "...",
//      "company_contact": "privacy@company.example"}
// Both server URLs default to the development collector on this machine, which also serves the
// agreement images (altrix_analytics_collector --privacy-images).
// The cipher has no built-in secret: unset values stay empty, and the cipher refuses an empty
// password. Secret values are never logged; the log says only whether each is set.
//
// The runtime calls load(dataFolder) once at start, before the SDK launches; a run that never
// calls it reads the environment alone on first use.
#include <filesystem>
#include <optional>
#include <string>

#include "sdk/core/KxAESUtils.h"

class KxDeploymentSettings {
public:
    static constexpr const char* DefaultAnalyticsUrl = "http://127.0.0.1:8780/";
    static constexpr const char* DefaultPrivacyImageUrl = "http://127.0.0.1:8780/";
    static constexpr const char* DefaultCompanySubject = "星途互娱（厦门）网络科技有限公司";
    static constexpr const char* DefaultCompanyContact = "privacy@altrix-games.cn";
    static constexpr const char* FileName = "deployment.json";

    // Reads "<dataFolder>/deployment.json" (when present) and the environment, replacing what an
    // earlier load read. A replay passes the recorded run's analytics URL, which wins over both:
    // recordings keep it, never the secrets, which a replay takes from its own environment.
    static void load(const std::filesystem::path& dataFolder,
                     const std::optional<std::string>& recordedAnalyticsUrl = std::nullopt);

    // An http or https URL ending in "/". A value that is not one (another scheme, user
    // credentials in it, no host) is refused with a log line and the previous source's value kept.
    static const std::string& analyticsBaseUrl();
    static const KxAESSettings& aesSettings();
    // The privacy agreement's image server: an http or https URL ending in "/", checked as the
    // analytics URL is.
    static const std::string& privacyImageBaseUrl();
    static const std::string& companySubject();
    static const std::string& companyContact();

    // Back to nothing loaded, as at process start: every value reads as its default again.
    static void reset();

private:
    static void ensureLoaded();

    static bool loaded_;
    static std::string analyticsBaseUrl_;
    static KxAESSettings aesSettings_;
    static std::string privacyImageBaseUrl_;
    static std::string companySubject_;
    static std::string companyContact_;
};
