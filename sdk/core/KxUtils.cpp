// KxUtils: static state, start-up, configuration loading, readiness, logging and native messages.
#include "sdk/core/KxUtils.h"

#include "engine/base/log.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxToolNativeAndroid.h"
#include "sdk/core/PlatUtils.h"

// State shared by the whole process. reset() puts the mutable members back one by one, so a member
// added here needs a line there as well.
bool KxUtils::directShowLog = false;
std::shared_ptr<KxUtils> KxUtils::instance;
std::shared_ptr<KxAdManager> KxUtils::adManager;
std::shared_ptr<KxTool> KxUtils::kxTool;
const std::string KxUtils::version = "1.1.2";
KxJson KxUtils::configJsonData;
bool KxUtils::show_log_to_console = false;
std::int64_t KxUtils::luanch_time = 0;
bool KxUtils::commonIsInit = false;
std::unique_ptr<KxCommonConfig> KxUtils::config;
engine::NodeRef KxUtils::moreGamesWidget;
engine::NodeRef KxUtils::privacyWidget;
std::vector<std::function<void()>> KxUtils::serverInitEvents;
engine::NodeRef KxUtils::privacyPanel;
std::vector<std::function<void()>> KxUtils::privacyPanelCloseEvents;
KxAdManagerHooks KxUtils::adManagerHooks_;
std::filesystem::path KxUtils::configDocumentFile_;

// --- start-up -----------------------------------------------------------------------------------

void KxUtils::LaunchAdCompent() {
    engine::Scene* scene = engine::Scene::current();
    engine::Node* holder = scene != nullptr ? scene->find("KxUtilsPar") : nullptr;
    engine::Node* facade = holder != nullptr ? holder->find("KxUtils") : nullptr;
    // Tested before the nodes are, because closed-ad mode works in a scene that has no facade
    // node.
    if (!openAd) {
        InitCloseAdMode();
        return;
    }
    if (instance) {
        // The loading scene was entered again: the first facade stays.
        if (holder != nullptr) holder->destroy();
        return;
    }
    if (facade == nullptr || facade->getComponent<KxUtils>() == nullptr) {
        engine::log::error("KxUtils: 场景中没有带 KxUtils 组件的 KxUtilsPar/KxUtils 节点，SDK 未启动");
        return;
    }
    holder->setKeepAcrossScenes(true);
    facade->setActive(true);
    // Renamed so that a search for "KxUtilsPar" on a later entry finds the new scene's holder and
    // not this kept one, which the branch above would destroy.
    holder->setName("KxUtilsPar_Instance");
}

void KxUtils::InitCloseAdMode() {
    // Made without a node, so onCreate() and with it init() do not run from here: this path loads
    // no configuration and sets no tool.
    if (!instance) instance = std::make_shared<KxUtils>();
    if (createAdManager()) engine::log::info("广告已关闭，启动关闭广告模式");
}

void KxUtils::init() {
    // Set before the instance check, so creating a second facade renews the time even though the
    // rest of init() is skipped.
    luanch_time = ConvertDateTimeToLong();
    if (instance) return;
    showLog("Kx广告组件， 版本：" + version + " init", KxLogType::Info);
    // Shares ownership with whoever created the component; shared_from_this() needs the component
    // to be held by a shared_ptr already.
    instance = std::static_pointer_cast<KxUtils>(shared_from_this());
    // Has to exist before the load, which outside Android writes rb_app_id into it.
    config = std::make_unique<KxCommonConfig>();
    configJsonData = loadConfig();
    // The null test comes first, so init_local_config is not given a null configuration.
    if (configJsonData.is_null() || !config->init_local_config(configJsonData)) {
        // Not ready for the whole run: no tool, so every advert call ends at checkCommonIsInit().
        createAdManager();
        showLog("本地配置验证失败，请先检查本地配置！", KxLogType::Error);
        return;
    }
    showLog("本地配置文件：" + KxTextOf(configJsonData), KxLogType::Info);
    createAdManager();
    if (PlatUtils::isAndroid()) {
        showLog("当前平台为：Android", KxLogType::Info);
        kxTool = std::make_shared<KxToolNativeAndroid>();
    } else {
        showLog("当前平台为：编辑器", KxLogType::Info);
        kxTool = std::make_shared<KxToolDebug>();
    }
    // The place matters on both sides. Without kxTool the registration would be dropped, and the
    // Android tool announces readiness inside its init() below. Registered here, the advert set-up
    // is queued ahead of handlers the game adds later, so those find it already run.
    registerServerInitEvent([] {
        show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
        showLog("组件配置初始化完成，执行广告配置初始化！", KxLogType::Info);
        if (adManager && adManagerHooks_.initAdConfig) adManagerHooks_.initAdConfig(*adManager);
    });
    kxTool->init(configJsonData);
    node().setKeepAcrossScenes(true);
}

bool KxUtils::createAdManager() {
    // False means one of three things: a manager exists already, no create hook is bound, or the
    // hook returned null. In the last two cases a later call can still succeed.
    if (adManager || !adManagerHooks_.create) return false;
    adManager = adManagerHooks_.create();
    return adManager != nullptr;
}

// --- configuration loading ----------------------------------------------------------------------

namespace {

// A configuration object from its JSON text; null (after an error line) when the text is not a
// JSON object.
KxJson parseConfigObject(const std::string& text, std::string_view source) {
    std::string error;
    std::optional<KxJson> parsed = engine::parseJson(text, error);
    // Valid JSON of another kind, such as [1,2], is refused as well; the parser's message is added
    // only when parsing itself failed.
    if (!parsed || !parsed->is_object()) {
        engine::log::error("KxUtils: " + std::string(source) + " 不是 JSON 对象，忽略该配置" +
                           (parsed ? "" : " (" + error + ")"));
        return nullptr;
    }
    return std::move(*parsed);
}

// The first flag that is set wins. The result is a top-level key of the packaged document, and
// "test" serves every platform not named here.
const char* platformSection() {
    if (PlatUtils::isWechat) return "wechat";
    if (PlatUtils::isOppoKyx) return "oppo";
    if (PlatUtils::isKwaiKyx) return "kwai";
    return "test";
}

}  // namespace

KxJson KxUtils::loadConfig() {
    if (PlatUtils::isAndroid()) {
        const std::string text = AndroidJavaClassHelper::CallStatic<std::string>("getLocalConfig");
        showLog("获取到原生端服务器配置:" + text, KxLogType::Info);
        // On Android the native text is the whole configuration, with no platform section to pick.
        // Empty text gives null without an error line; text that is not an object gives null with
        // one.
        configJsonData = text.empty() ? KxJson() : parseConfigObject(text, "原生端配置");
        return configJsonData;
    }
    configJsonData = loadPackagedConfig();
    // For a document that is not an object the iterator is end(), so the first test below stops
    // the check before anything is dereferenced.
    const auto other = configJsonData.is_object() ? configJsonData.find("other") : configJsonData.end();
    if (other == configJsonData.end() || !other->is_object() || !other->contains("rb_app_id")) {
        engine::log::error("rb_app_id 未配置！组件不执行初始化！");
        return nullptr;
    }
    // init() has made this already; the test serves a direct call to this public method.
    if (!config) config = std::make_unique<KxCommonConfig>();
    config->otherConfig.rb_app_id = KxTextOf(other->at("rb_app_id"));
    const auto section = configJsonData.find(platformSection());
    // Returns a copy, because init() assigns it over the document it came from. In the editor
    // {"other":{"rb_app_id":7},"test":{"a":1}} therefore ends as {"a":1}, and lookups no longer
    // see "other"; its rb_app_id survives in config.
    return section == configJsonData.end() ? KxJson() : *section;
}

KxJson KxUtils::loadPackagedConfig() {
    // A document file that is set replaces the packaged asset entirely: if it cannot be read or
    // parsed the result is null, with no fall back to the asset.
    if (!configDocumentFile_.empty()) {
        const std::optional<std::string> text = engine::readFile(configDocumentFile_);
        if (!text) {
            engine::log::error("KxUtils: 无法读取配置文件 " + configDocumentFile_.string());
            return nullptr;
        }
        return parseConfigObject(*text, configDocumentFile_.string());
    }
    engine::Scene* scene = engine::Scene::current();
    const auto asset =
        scene != nullptr ? scene->resources().load<engine::JsonAsset>("KxConfig/configs") : nullptr;
    return asset ? asset->json : KxJson();
}

// --- readiness ----------------------------------------------------------------------------------

void KxUtils::registerServerInitEvent(std::function<void()> action) {
    // init() creates the tool only after the configuration has passed, so a handler registered
    // earlier than that is lost, not queued.
    if (openAd && !kxTool) {
        showLog("组件未完成基础初始化，不执行回调监听", KxLogType::Info);
        return;
    }
    if (openAd && !commonIsInit) {
        serverInitEvents.push_back(std::move(action));
        return;
    }
    if (action) action();
}

// Each queued handler runs once: a second emission finds the queue empty unless something was
// added to it directly.
void KxUtils::emitServerInit() {
    showLog("组件初始化成功！", KxLogType::Info);
    commonIsInit = true;
    // Taken first: a handler that registers another one sees the SDK ready and runs it at once.
    const std::vector<std::function<void()>> handlers = std::move(serverInitEvents);
    serverInitEvents.clear();
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

bool KxUtils::checkCommonIsInit() {
    if (!commonIsInit) showLog("组件未初始化成功！", KxLogType::Info);
    return commonIsInit;
}

// --- logging ------------------------------------------------------------------------------------

void KxUtils::showLog(std::string_view message, KxLogType logType) {
    if (!openAd) return;
    // Error lines pass this filter on every platform; Info and Warn need debug mode or
    // directShowLog.
    if (logType != KxLogType::Error && !PlatUtils::isDebug() && !directShowLog) return;
    const std::string line = "[KxCommon]:" + std::string(message);
    // Warn has no channel of its own and goes out through the error log.
    if (logType == KxLogType::Info) {
        engine::log::info(line);
    } else {
        engine::log::error(line);
    }
}

// --- native messages ----------------------------------------------------------------------------

void KxUtils::onNativeMessage(std::string_view method, const std::string& message) {
    // Method names are compared exactly, including case, and have to match what the native side
    // sends.
    if (method == "rewardVideoAdCallBack") {
        rewardVideoAdCallBack(message);
    } else if (method == "KyxEventAd") {
        KyxEventAd(message);
    } else if (method == "KyxEventAdWithObj") {
        KyxEventAdWithObj(message);
    } else {
        engine::log::error("KxUtils: 未知的原生消息 " + std::string(method) + "，已忽略");
    }
}

void KxUtils::rewardVideoAdCallBack(const std::string& result) {
    showLog("rewardVideoAdCallBack result：" + result, KxLogType::Info);
    // Without a manager or a bound hook the result goes no further than the log line above.
    if (adManager && adManagerHooks_.rewardVideoAdCallBack)
        adManagerHooks_.rewardVideoAdCallBack(*adManager, result);
}

void KxUtils::KyxEventAd(const std::string&) {}

void KxUtils::KyxEventAdWithObj(const std::string&) {}

// --- bindings -----------------------------------------------------------------------------------

void KxUtils::setAdManagerHooks(KxAdManagerHooks hooks) {
    adManagerHooks_ = std::move(hooks);
}

void KxUtils::setConfigDocumentFile(std::filesystem::path file) {
    configDocumentFile_ = std::move(file);
}

// Drops this class's own references; a facade node still held by its scene is not destroyed here.
// The hooks go too, so they must be bound again before the next launch, or createAdManager() makes
// no manager. openAd and version are constants and stay.
void KxUtils::reset() {
    directShowLog = false;
    instance.reset();
    adManager.reset();
    kxTool.reset();
    configJsonData = nullptr;
    show_log_to_console = false;
    luanch_time = 0;
    commonIsInit = false;
    config.reset();
    moreGamesWidget.reset();
    privacyWidget.reset();
    serverInitEvents.clear();
    privacyPanel.reset();
    privacyPanelCloseEvents.clear();
    resetWidgetTemplates();
    adManagerHooks_ = {};
    configDocumentFile_.clear();
}
