/*
 * Turns the configured list into a map from location to switches and answers lookups in it. Each
 * member is first brought to text and then parsed strictly, so an entry is stored whole or not at
 * all.
 */
#include "sdk/ads/KxAdLocationConfigs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "sdk/core/KxUtils.h"

namespace {

std::optional<bool> booleanText(std::string text) {
    // std::tolower is undefined for negative char values, hence the unsigned parameter. "True"
    // reads as true, while "1" reads as nothing.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<std::int32_t> integerText(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12" gives 12, while "12a", an empty text or a number beyond
    // 32 bits gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string memberText(const KxJson& entry, const char* name) {
    // An absent member, or an entry that is no object, yields a text neither parser accepts, so
    // the entry is left out.
    const auto member = entry.is_object() ? entry.find(name) : entry.end();
    return member == entry.end() ? "" : KxTextOf(*member);
}

}  // namespace

KxAdConfigs KxReadAdLocationConfigs(const KxJson& list) {
    KxAdConfigs adConfigs;
    if (!list.is_array()) {
        if (!KxJsonTextIsEmpty(list))
            KxUtils::showLog("ad_location_configs 不是数组，所有位置按默认显示", KxLogType::Error);
        return adConfigs;
    }
    for (const KxJson& entry : list) {
        const auto banner = booleanText(memberText(entry, "show_banner_ad"));
        const auto interstitial = booleanText(memberText(entry, "show_intersitial_ad"));
        const auto location = integerText(memberText(entry, "location"));
        if (!banner || !interstitial || !location) {
            KxUtils::showLog("ad_location_configs 配置项格式错误，已忽略：" + entry.dump(), KxLogType::Error);
            continue;
        }
        KxAdConfig config;
        config.location = *location;
        config.show_banner_ad = *banner;
        config.show_intersitial_ad = *interstitial;
        // A location listed twice keeps its last valid entry.
        adConfigs[config.location] = config;
    }
    return adConfigs;
}

KxAdConfig KxAdConfigFor(const KxAdConfigs& adConfigs, std::int32_t location) {
    const auto found = adConfigs.find(location);
    return found == adConfigs.end() ? KxAdConfig{} : found->second;
}

bool KxJsonTextIsEmpty(const KxJson& value) {
    // The type is tested first because get<std::string> throws on other types.
    return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}
