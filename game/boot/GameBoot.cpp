#include "game/boot/GameBoot.h"

#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "game/core/Register.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "game/ui/RegisterUi.h"
#include "sdk/ads/KxAds.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxSdk.h"
#include "tools/native-sdk-standin/class_path.h"

namespace game {

bool bootGame(engine::Runtime& runtime, const std::filesystem::path& assetRoot,
              const std::filesystem::path& generatedAssetRoot) {
    engine::Scene& scene = runtime.scene();
    scene.resources().addRoot(assetRoot);
    scene.resources().addRoot(generatedAssetRoot);
    const engine::RunOptions& options = runtime.options();
    const auto platform = engine::parsePlatform(options.platform);
    if (!platform) {
        engine::log::error("unknown platform \"" + options.platform + "\"");
        return false;
    }
    KxSdk::install(scene, {*platform, options.config, tools::nativeSdkStandInClassPath()});
    KxDeploymentSettings::load(runtime.dataFolder());
    KxGameAnalytics::install();
    KxAds::install();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::shared();
    registerCoreComponents(registry);
    registerPlayComponents(registry);
    registerPropComponents(registry);
    registerUiPanels(registry);
    if (scene.loadScene("Scenes/Start")) return true;
    engine::log::error("the start scene cannot be loaded");
    return false;
}

}  // namespace game
