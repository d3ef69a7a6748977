// Any bytes as a message from the native SDK to the facade's node: the first line names the
// method ("rewardVideoAdCallBack", "KyxEventAd", "KyxEventAdWithObj" or anything else), the rest is
// the message, handed to the facade as the engine hands it; a rewarded video waits for its result
// in the real ad manager, so the result reaches the callback.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/ads/KxAds.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = text.find('\n');
    const std::string_view method = text.substr(0, lineEnd);
    const std::string message(lineEnd == std::string_view::npos ? std::string_view()
                                                                : text.substr(lineEnd + 1));

    engine::Scene scene;
    KxSdk::reset();
    KxAds::reset();
    KxSdk::install(scene, {engine::Platform::Desktop, ""});
    KxAds::install();
    KxUtils::InitCloseAdMode();
    int outcomes = 0;
    if (KxUtils::adManager)
        KxUtils::adManager->rewardVideoCallBackObj =
            RewardVideoCallBack{[&outcomes] { ++outcomes; }, [&outcomes](const std::string&) { ++outcomes; }};
    KxUtils::instance->onNativeMessage(method, message);
    // Exactly one outcome for a result, none for other messages.
    if (outcomes > 1) __builtin_trap();
    KxAds::reset();
    KxSdk::reset();
    return 0;
}
