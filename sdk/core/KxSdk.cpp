#include "sdk/core/KxSdk.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/platform/jvm_host.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/native_messages.h"
#include "engine/scene/registry.h"
#include "engine/scene/system.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxPrivacyImages.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/KxWidgets.h"
#include "sdk/core/PlatUtils.h"
#include "sdk/core/PrivacyPanel.h"

namespace {

// Hands the messages that native code posted, from any of its threads, to their nodes on the main
// thread, once per frame after the frame is over.
class NativeMessagePump : public engine::System {
public:
    void endFrame(engine::Scene& scene) override {
        engine::NativeMessageQueue::process().drain([&scene](const engine::NativeMessage& message) {
            scene.sendMessage(message.node, message.method, message.text);
        });
    }
};

engine::JvmOptions standInVmOptions(const KxSdkSettings& settings) {
    engine::JvmOptions options{settings.nativeClassPath, {}};
    if (!settings.configFile.empty()) {
        options.extraOptions.push_back("-Daltrix.config=" +
                                       std::filesystem::absolute(settings.configFile).string());
    }
    return options;
}

}  // namespace

bool KxSdk::install(engine::Scene& scene, const KxSdkSettings& settings) {
    PlatUtils::setPlatform(settings.platform);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::shared();
    registry.add<KxUtils>("KxUtils");
    registry.add<PrivacyWidget>("PrivacyWidget");
    registry.add<MoreGameWidget>("MoreGameWidget");
    registry.add<PrivacyPanel>("PrivacyPanel");
    if (settings.platform != engine::Platform::Android) {
        KxUtils::setConfigDocumentFile(settings.configFile);
        return true;
    }
    // On a phone the app's own VM was bound before the game booted; only the desktop starts one.
    if (AndroidJavaClassHelper::envSource()) return true;
    engine::JvmHost* host = engine::JvmHost::start(standInVmOptions(settings));
    if (host == nullptr) {
        engine::log::error("KxSdk: the Java VM of the native SDK could not be started");
        return false;
    }
    return bindJavaVm(scene, host->envSource());
}

bool KxSdk::bindJavaVm(engine::Scene& scene, engine::JniEnvSource envSource) {
    AndroidJavaClassHelper::setEnvSource(envSource);
    if (scene.service<NativeMessagePump>() == nullptr) scene.addService<NativeMessagePump>();
    // The native side answers (the rewarded video) through this method of its own class.
    engine::NativeBridge messages(std::move(envSource));
    return messages.registerMessageMethod(KxConstant::JniClassName);
}

engine::Node& KxSdk::addFacadeNodes(engine::Scene& scene) {
    engine::Node& holder = scene.createNode("KxUtilsPar");
    engine::Node& facade = holder.addChild("KxUtils");
    facade.setActive(false);
    facade.addComponent<KxUtils>();
    return holder;
}

void KxSdk::reset() {
    KxUtils::reset();
    KxTimer::reset();
    KxPrivacyImages::reset();
    AndroidJavaClassHelper::reset();
    KxToolDebug::setLogin({});
    PlatUtils::setPlatform(engine::Platform::Desktop);
    PlatUtils::native_channel.clear();
}
