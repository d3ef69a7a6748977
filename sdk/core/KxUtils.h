#pragma once
// KxUtils: the one entry point through which the game reaches the platform SDK. A scene component
// on the node "KxUtils" (child of "KxUtilsPar", kept across scenes) plus static operations and
// static state. It launches the SDK, loads and validates the local configuration, picks the
// platform tool, announces readiness (server init), answers configuration lookups with logged
// fallbacks, writes the SDK's log lines and offers a few utilities. Native messages from the
// Android side arrive at the component.
//
// Index: start-up and readiness · configuration lookups · logging · utilities · widgets and the
// privacy panel · native messages · bindings to the libraries above this one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/form_encoding.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "sdk/core/HttpRequestCallBack.h"
#include "sdk/core/KxAdParame.h"
#include "sdk/core/KxCommonConfig.h"
#include "sdk/core/KxJson.h"
#include "sdk/core/KxTool.h"

enum class KxLogType { Info = 0, Warn = 1, Error = 2 };

// The ad manager belongs to the advertising library, which builds on this one; the facade holds
// the manager and reaches it through KxAdManagerHooks.
class KxAdManager;

// What the facade needs from the ad manager. The advertising library binds these at start.
struct KxAdManagerHooks {
    std::function<std::shared_ptr<KxAdManager>()> create;
    // Run once when the SDK becomes ready.
    std::function<void(KxAdManager&)> initAdConfig;
    // The native rewarded-video result (JSON text).
    std::function<void(KxAdManager&, const std::string& result)> rewardVideoAdCallBack;
};

class KxUtils : public engine::Component {
public:
    // --- static state -------------------------------------------------------------------------
    // false selects closed-ad mode: no configuration, no adverts, lookups give the caller's
    // default, silent logging. Fixed when the SDK is built (KxUtilsProduct.cpp), so that only
    // that one source differs between the two products' trees.
    static const bool openAd;
    // Prints information lines on a device too.
    static bool directShowLog;
    // The one live facade. Owned here because closed-ad mode makes one without a node.
    static std::shared_ptr<KxUtils> instance;
    static std::shared_ptr<KxAdManager> adManager;
    static std::shared_ptr<KxTool> kxTool;
    static const std::string version;
    // The active configuration object (null when there is none).
    static KxJson configJsonData;
    static bool show_log_to_console;
    // Wall-clock milliseconds when the facade component was created.
    static std::int64_t luanch_time;
    static bool commonIsInit;
    static std::unique_ptr<KxCommonConfig> config;
    static engine::NodeRef moreGamesWidget;
    static engine::NodeRef privacyWidget;
    static std::vector<std::function<void()>> serverInitEvents;
    static engine::NodeRef privacyPanel;
    static std::vector<std::function<void()>> privacyPanelCloseEvents;
    // Templates of the widgets and the privacy panel (asset paths; empty: no template).
    static std::string moreGamesWidgetTemplate;
    static std::string privacyWidgetTemplate;
    static std::string privacyPanelTemplate;

    // --- start-up and readiness ---------------------------------------------------------------
    // Called once by the loading screen when it is created.
    static void LaunchAdCompent();
    static void InitCloseAdMode();
    // Component: runs when the facade component is created.
    void init();
    // Component: the platform's configuration object, or null.
    KxJson loadConfig();
    // Runs action once the SDK is ready: at once when it already is (or in closed-ad mode), queued
    // before, dropped when the SDK never got its tool.
    static void registerServerInitEvent(std::function<void()> action);
    // Component: the platform tool calls it when its own start-up is over.
    void emitServerInit();
    // Logs "组件未初始化成功！" when the SDK is not ready.
    static bool checkCommonIsInit();

    // --- configuration lookups ----------------------------------------------------------------
    // Each logs what it returns. A value that does not read as the requested type is logged as an
    // error naming the key and gives the default.
    static std::string getConfigStrValue(const std::string& key, const std::string& defaultValue);
    static std::int32_t getConfigIntValue(const std::string& key, std::int32_t defaultValue);
    static float getConfigFloatValue(const std::string& key, float defaultValue);
    static bool getConfigBooleanValue(const std::string& key, bool defaultValue);
    // The member itself; null when missing.
    static KxJson getConfigJsonArryValue(const std::string& key);
    static bool checkConfigHashKey(const std::string& key);

    // --- logging ------------------------------------------------------------------------------
    // "[KxCommon]:" + message. Outside the editor only Error lines print, unless directShowLog.
    static void showLog(std::string_view message, KxLogType logType);

    // --- utilities ----------------------------------------------------------------------------
    // Milliseconds since the Unix epoch (UTC), from the engine's clock.
    static std::int64_t ConvertDateTimeToLong();
    // 32 lower-case hexadecimal digits, no hyphens.
    static std::string agenerteUUID();
    // Android only: the device vibrator through the engine's activity.
    static void Vibrate(std::int64_t milliseconds);
    // One default vibration of the device through the engine. Nothing calls it: it is there so
    // that an Android build keeps the vibration permission in its manifest.
    static void PreserveAndroidPhoneVibrationPermission();
    static void exitGame();
    static void showKxRealNameAuthPanel();
    static void goMiniGame(const std::string& gameId);
    static std::string kyxSystemInfo();
    static void showLoadPageWechatInterstitialAd(const std::string& id,
                                                 const std::function<void()>& closeAdOrLoadFailAction);
    // Hooks of the quick-game platforms: no effect on Android or in the editor.
    static void FixedWeChatInputSystem();
    static void showKyxRewardVideo();
    static void showKyxBannerAd(const KxAdParame& param);
    static void showKyxIntersititialAd(const KxAdParame& param);
    static void hideKyxBannerAd();
    static void showKyxCustomAd(const KxAdParame& param);
    static void hideKyxCustomAd(std::int32_t location);
    // A three-second toast under the "UIPanel" node.
    static void showMsg(const std::string& msg);
    // The HTTP routines of KxHttpRequest, started on the facade component (KxHttpRequest.cpp).
    static void sendGetRequest(const std::string& url, HttpRequestCallBack callBack);
    static void sendPostRequest(const std::string& url, engine::FormFields form,
                                HttpRequestCallBack callBack);

    // --- widgets and the privacy panel (KxUtilsWidgets.cpp) -------------------------------------
    // Ready and switched on by "is_privacy" / "is_more_game".
    static bool isShowPrivacyWidget();
    static bool isShowMoreGamesWidget();
    // Replaces the live widget of that kind with a new one placed by the request (none: logged).
    static void showPrivacyWidget(const std::optional<KxAdParame>& adParame);
    static void showMoreGamesWidget(const std::optional<KxAdParame>& adParame);
    static void hidePrivacyWidget();
    static void hideMoreGamesWidget();
    // Attaches the node to p.parent (the "UIPanel" node when empty), keeping its local pose, and
    // places its centre so that each given margin is the distance between the node's edge and the
    // parent's edge: top wins over bottom, left over right. Scales it by p.scale.
    static void setNodeTransform(engine::Node& node, const KxAdParame& p);
    // Opens the agreement panel; with consent stored and not from the widget it only runs the
    // close handlers.
    static void showPrivacyPanel(bool isPrivacyWidgetClick);
    // Runs action when the panel closes with consent, at once when consent is already stored.
    static void registerPrivacyPanelCloseEvent(std::function<void()> action);
    // Runs the close handlers in registration order, once.
    static void emitPrivacyEvent();

    // --- native messages (component) ----------------------------------------------------------
    void rewardVideoAdCallBack(const std::string& result);
    void KyxEventAd(const std::string& _jsonData);
    void KyxEventAdWithObj(const std::string& _jsonData);

    // --- bindings -----------------------------------------------------------------------------
    static void setAdManagerHooks(KxAdManagerHooks hooks);
    // A document replacing the packaged "KxConfig/configs" outside Android (the run's --config).
    static void setConfigDocumentFile(std::filesystem::path file);

    // Back to the state at process start, bindings included: a run that follows sees no trace of
    // the one before.
    static void reset();

    void onCreate() override { init(); }
    void onNativeMessage(std::string_view method, const std::string& message) override;

private:
    // Creates adManager when it is empty; true when it did.
    static bool createAdManager();
    // Widget templates back to the packaged ones (KxUtilsWidgets.cpp).
    static void resetWidgetTemplates();
    static KxJson loadPackagedConfig();

    static KxAdManagerHooks adManagerHooks_;
    static std::filesystem::path configDocumentFile_;
};
