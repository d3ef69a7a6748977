/*
 * Reads and writes integer settings through the store of the current scene's StoredSettings
 * service, looked up again on each call. Without a scene or that service, reads return the
 * caller's default, SetInt logs an error and drops the value, and Checkpoint does nothing.
 */
#include "game/core/PlayerPrefs_Stor.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"

namespace game {
namespace {
engine::SettingsStore* store() {
    engine::Scene* scene = engine::Scene::current();
    auto* settings = scene ? scene->service<engine::StoredSettings>() : nullptr;
    return settings ? &settings->store() : nullptr;
}
}  // namespace

int PlayerPrefs_Stor::GetInt(const std::string& valueName, int Int_) {
    auto* s = store();
    return s ? s->getInt(valueName, Int_) : Int_;
}

void PlayerPrefs_Stor::SetInt(const std::string& valueName, int Int_) {
    if (auto* s = store())
        s->setInt(valueName, Int_);
    else
        engine::log::error("no settings store: " + valueName + " not saved");
}

bool PlayerPrefs_Stor::GetBool(const std::string& valueName, bool bol) {
    // A stored integer other than 0 reads as true, so 2 counts as well as 1.
    return GetInt(valueName, bol ? 1 : 0) != 0;
}

void PlayerPrefs_Stor::SetBool(const std::string& valueName, bool b) {
    SetInt(valueName, b ? 1 : 0);
}

void PlayerPrefs_Stor::Checkpoint() {
    if (auto* s = store()) s->checkpoint();
}

}  // namespace game
