#pragma once
#include <string>
#include <string_view>

namespace engine::ui {

// Code points of UTF-8 text; malformed bytes read as U+FFFD, one per byte.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine::ui
