#pragma once
// Starting the game on a runtime the way the executable does: the SDK with its deployment
// settings, analytics and adverts, every game component, then the start scene.
#include <filesystem>
#include <string>

#include "engine/app/runtime.h"

namespace game {

// `assetRoot` is the hand-made asset tree, `generatedAssetRoot` the generated assets;
// `nativeClassPath` the class path of the desktop VM that hosts the native SDK stand-in on the
// android platform. False (logged) when the platform is unknown or the start scene cannot be
// loaded.
bool bootGame(engine::Runtime& runtime, const std::filesystem::path& assetRoot,
              const std::filesystem::path& generatedAssetRoot, const std::string& nativeClassPath = {});

// Forgets the static state a booted game leaves once its runtime is gone (the progress, the
// course roots, the SDK's adverts, analytics and facade), so that a later boot in the same
// process starts as a new process would.
void resetGame();

}  // namespace game
