// KxUtils: configuration lookups. A present key's value is read through its text form (numbers as
// decimal text, booleans as "True"/"False"), converted, logged and returned; a missing key gives
// the caller's default.
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "sdk/core/KxUtils.h"

namespace {

// The result is a view into the argument, so the source string must outlive it. For " 12 " first
// is 1 and last is 2, which gives two characters; text made only of blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A finite decimal number that fills the whole text (surrounding spaces and a leading '+'
// allowed): "nan" and "inf" are texts from_chars reads as floats, and no setting means them.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    text = trimmed(text);
    // std::from_chars does not accept a leading '+', so it is taken off here: "+5" is read as 5.
    // "+-5" keeps its plus and fails, and so does a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. A number out of range sets the error code, while "12px" converts
    // without one but stops at the 'p'. Read as an integer, "3.0" stops at the dot and is refused
    // too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBoolean(const std::string& text) {
    // Exact lower-case text is settled without making a copy. JSON booleans arrive as "True" or
    // "False" and take the lower-case path below. Other spellings such as "1" or "yes" are
    // unreadable.
    if (text == "true") return true;
    if (text == "false") return false;
    std::string lower(trimmed(text));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::string floatText(float value) {
    std::array<char, 32> buffer{};
    // Writes the shortest text that reads back as the same float, so 0.1f is logged as "0.1" where
    // std::to_string would give "0.100000". That form fits well within 32 characters, so the error
    // code is not looked at.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void logPresent(const std::string& key, const std::string& value) {
    KxUtils::showLog("服务器包含字段: " + key + "，返回值: " + value, KxLogType::Info);
}

void logMissing(const std::string& key) {
    KxUtils::showLog("配置中没有" + key + "参数！", KxLogType::Info);
}

void logUnreadable(const std::string& key, const std::string& text, const char* kind,
                   const std::string& fallback) {
    // Logged as Error so that a bad setting shows on a device too, where Info lines are filtered
    // out.
    KxUtils::showLog("配置字段" + key + "的值“" + text + "”不是有效的" + kind + "，返回默认值: " + fallback,
                     KxLogType::Error);
}

// The text form of a present key; nothing when it is missing.
std::optional<std::string> presentText(const std::string& key) {
    // The check comes first because at() must not be reached for a missing key or a configuration
    // that is not an object.
    if (!KxUtils::checkConfigHashKey(key)) return std::nullopt;
    return KxTextOf(KxUtils::configJsonData.at(key));
}

}  // namespace

bool KxUtils::checkConfigHashKey(const std::string& key) {
    return configJsonData.is_object() && configJsonData.contains(key);
}

std::string KxUtils::getConfigStrValue(const std::string& key, const std::string& defaultValue) {
    if (!openAd) return defaultValue;
    if (const auto text = presentText(key)) {
        logPresent(key, *text);
        // No conversion takes place: a JSON true comes back as "True" with a capital, which
        // matters to a caller that compares the text.
        return *text;
    }
    showLog("服务器不包含字段: " + key + "，返回本地默认值: " + defaultValue, KxLogType::Info);
    return defaultValue;
}

std::int32_t KxUtils::getConfigIntValue(const std::string& key, std::int32_t defaultValue) {
    if (!openAd) return defaultValue;
    const auto text = presentText(key);
    if (!text) {
        logMissing(key);
        return defaultValue;
    }
    // The text " 42 " gives 42. "4.5" and "3000000000", which is above the 32-bit limit, are
    // logged as unreadable and give the default.
    const auto value = parseNumber<std::int32_t>(*text);
    if (!value) {
        logUnreadable(key, *text, "整数", std::to_string(defaultValue));
        return defaultValue;
    }
    logPresent(key, std::to_string(*value));
    return *value;
}

float KxUtils::getConfigFloatValue(const std::string& key, float defaultValue) {
    if (!openAd) return defaultValue;
    const auto text = presentText(key);
    if (!text) {
        logMissing(key);
        return defaultValue;
    }
    // Exponents are accepted, so "1e2" gives 100; "1e99" is beyond the range of a float and gives
    // the default.
    const auto value = parseNumber<float>(*text);
    if (!value) {
        logUnreadable(key, *text, "数字", floatText(defaultValue));
        return defaultValue;
    }
    logPresent(key, floatText(*value));
    return *value;
}

bool KxUtils::getConfigBooleanValue(const std::string& key, bool defaultValue) {
    if (!openAd) return defaultValue;
    const auto text = presentText(key);
    if (!text) {
        logMissing(key);
        return defaultValue;
    }
    const auto value = parseBoolean(*text);
    if (!value) {
        logUnreadable(key, *text, "布尔值", KxBoolText(defaultValue));
        return defaultValue;
    }
    logPresent(key, KxBoolText(*value));
    return *value;
}

KxJson KxUtils::getConfigJsonArryValue(const std::string& key) {
    // Null stands for both closed-ad mode and a missing key, so the caller cannot tell them apart
    // from the result.
    if (!openAd) return KxJson();
    if (!checkConfigHashKey(key)) {
        logMissing(key);
        return KxJson();
    }
    // A reference avoids a copy for the log line; the return makes one, so changes by the caller
    // do not reach the configuration.
    const KxJson& value = configJsonData.at(key);
    logPresent(key, KxTextOf(value));
    return value;
}
