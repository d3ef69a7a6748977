#pragma once
// Installing the SDK into a run: the platform, the configuration document, and on Android the Java
// VM of the native SDK and the delivery of its messages.
//
// The runtime calls, once, before the first frame:
//     KxSdk::install(scene, {platform, options.config, nativeClassPath});
//     KxSdk::addFacadeNodes(scene);    // the start scene's "KxUtilsPar/KxUtils", unless authored
// and the loading screen then calls KxUtils::LaunchAdCompent().
#include <string>

#include "engine/platform/jvm_host.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

struct KxSdkSettings {
    KxSdkSettings(engine::Platform platform_, std::string configFile_ = {}, std::string nativeClassPath_ = {})
        : platform(platform_),
          configFile(std::move(configFile_)),
          nativeClassPath(std::move(nativeClassPath_)) {}

    engine::Platform platform;
    // The run's --config file. On Android it is the configuration object that the native
    // "getLocalConfig" answers with; elsewhere it replaces the packaged document "KxConfig/configs"
    // (same layout: "other", "wechat", "oppo", "kwai", "test"). Empty: the defaults.
    std::string configFile;
    // On Android, the class path of the desktop Java VM that hosts the stand-in of the native SDK
    // class; the game's boot code knows where the build put it. Unused elsewhere.
    std::string nativeClassPath;
};

class KxSdk {
public:
    // Sets the platform and the configuration document. On Android it starts the desktop Java VM
    // with the native SDK stand-in (the configuration file passed as -Daltrix.config), binds the
    // SDK's calls and the native message method to it, and adds the system that hands native
    // messages to their nodes between frames. Registers the "KxUtils" component type for
    // templates. False when the Android VM could not be started: the SDK then runs with every
    // native call failing as "JNI Call Error".
    static bool install(engine::Scene& scene, const KxSdkSettings& settings);

    // The facade's nodes as the start scene holds them: "KxUtilsPar" with the inactive child
    // "KxUtils" carrying the KxUtils component. Returns the holder.
    static engine::Node& addFacadeNodes(engine::Scene& scene);

    // Binds the SDK to an already running VM (the phone's, or a test's) instead of starting one.
    static bool bindJavaVm(engine::Scene& scene, engine::JniEnvSource envSource);

    // Every static state of the SDK core back to process start: an install that follows behaves as
    // the first one in the process.
    static void reset();
};
