/*
 * Boots the game in dependency order and clears its static state again afterwards. The platform
 * name is checked before the SDK is installed, so an unknown one leaves only the asset roots
 * added. A start scene that fails to load returns false with the SDK, analytics and adverts
 * already installed.
 */
#include "game/boot/GameBoot.h"

#include "engine/app/run_recorder.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/core/Register.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "game/ui/RegisterUi.h"
#include "sdk/ads/KxAds.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxSdk.h"

namespace game {

bool bootGame(engine::Runtime& runtime, const std::filesystem::path& assetRoot,
              const std::filesystem::path& generatedAssetRoot, const std::string& nativeClassPath) {
    engine::Scene& scene = runtime.scene();
    scene.resources().addRoot(assetRoot);
    scene.resources().addRoot(generatedAssetRoot);
    const engine::RunOptions& options = runtime.options();
    const auto platform = engine::parsePlatform(options.platform);
    if (!platform) {
        engine::log::error("unknown platform \"" + options.platform + "\"");
        return false;
    }
    KxSdk::install(scene, {*platform, options.config, nativeClassPath});
    // A recording keeps the analytics address in force; a replay uses it again.
    std::optional<std::string> recordedUrl;
    // Each test guards the next, since indexing or converting JSON of the wrong type is an error.
    // A section of another shape leaves recordedUrl empty, and the deployment settings then load
    // without a recorded address.
    if (const auto* recorded = runtime.replayedSection("deployment");
        recorded && recorded->is_object() && recorded->contains("analytics_url") &&
        (*recorded)["analytics_url"].is_string())
        recordedUrl = (*recorded)["analytics_url"].get<std::string>();
    KxDeploymentSettings::load(runtime.dataFolder(), recordedUrl);
    // Must follow the load above: the recorder stores the address that came out of it, so
    // recording a replayed run works the same way.
    if (engine::RunRecorder* recorder = runtime.recorder())
        recorder->addSection("deployment", {{"analytics_url", KxDeploymentSettings::analyticsBaseUrl()}});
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

// Adverts, analytics and the SDK are reset in the reverse of the order bootGame installs them. The
// shared component registry is not reset here.
void resetGame() {
    PlayerPrefsMgr::Reset();
    GameRoot_Taye::GameRoot.reset();
    GameRoot_Taye::NowGameName.reset();
    GameRoot_Taye::Unlocklevel = 0;
    GameRoot_Taye::StartLevel = 0;
    GameRoot_Taye::StartFailed = false;
    Common::isGame = false;
    KxAds::reset();
    KxGameAnalytics::reset();
    KxSdk::reset();
}

}  // namespace game
