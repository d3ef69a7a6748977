#pragma once
// The advertising library's information lines, through the SDK's log.
#include <string_view>

#include "sdk/core/KxUtils.h"

namespace kxads {

inline void info(std::string_view message) {
    KxUtils::showLog(message, KxLogType::Info);
}

}  // namespace kxads
