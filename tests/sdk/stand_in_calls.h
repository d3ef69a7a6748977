#pragma once
// What the Java stand-in of the native SDK recorded since the last take, one JSON array per call
// ([method, arguments...]).
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/native_bridge.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"

inline std::vector<nlohmann::json> takeStandInCalls() {
    engine::NativeBridge reader(AndroidJavaClassHelper::envSource());
    std::vector<nlohmann::json> calls;
    std::istringstream text(
        reader.callStatic<std::string>(KxConstant::JniClassName, "takeCalls").value_or(""));
    for (std::string line; std::getline(text, line);) calls.push_back(nlohmann::json::parse(line));
    return calls;
}
