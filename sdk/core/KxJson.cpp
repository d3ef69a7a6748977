/*
 * Turns a JSON value into plain text by switching on its stored type.
 */
#include "sdk/core/KxJson.h"

#include <array>
#include <charconv>

namespace {

// The shortest text that reads back as the same double: 30 rather than 30.0, 0.1 rather than
// 0.10000000000000001.
std::string shortestText(double value) {
    // The longest result takes 24 characters, such as -2.2250738585072014e-308, so to_chars has
    // room enough.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string KxTextOf(const KxJson& value) {
    switch (value.type()) {
        case KxJson::value_t::string:
            return value.get<std::string>();
        case KxJson::value_t::boolean:
            return KxBoolText(value.get<bool>());
        case KxJson::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case KxJson::value_t::number_unsigned:
            // Kept apart from the signed case because values above the int64 range, such as
            // 18446744073709551615, are stored unsigned.
            return std::to_string(value.get<std::uint64_t>());
        case KxJson::value_t::number_float:
            return shortestText(value.get<double>());
        case KxJson::value_t::null:
        case KxJson::value_t::discarded:
            return "";
        default:
            // Compact, on one line; invalid UTF-8 becomes the replacement character instead of
            // making dump throw.
            return value.dump(-1, ' ', false, KxJson::error_handler_t::replace);
    }
}
