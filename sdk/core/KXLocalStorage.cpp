/*
 * Routes typed reads and writes of SDK settings to the store of whichever scene is current at the
 * moment of the call. The three setters pass a small lambda to storeItem, which finds the store,
 * runs the write and commits it; the three getters ask runningStore directly. No store pointer is
 * kept between calls, so a change of scene needs no rebinding.
 */
#include "sdk/core/KXLocalStorage.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "sdk/core/PlatUtils.h"

namespace {

// Null when there is no current scene or when that scene has no StoredSettings service, so callers
// must test the result.
engine::SettingsStore* runningStore() {
    engine::Scene* scene = engine::Scene::current();
    engine::StoredSettings* settings = scene != nullptr ? scene->service<engine::StoredSettings>() : nullptr;
    return settings != nullptr ? &settings->store() : nullptr;
}

// The Oppo quick game keeps no SDK keys; elsewhere the value is written and committed at once.
template <class Write>
void storeItem(const std::string& key, Write write) {
    // Decided at compile time: on that build a set returns before any lookup and logs nothing,
    // while the getters have no such branch and still ask the store.
    if constexpr (PlatUtils::isOppoKyx) return;
    engine::SettingsStore* store = runningStore();
    if (store == nullptr) {
        engine::log::error("KXLocalStorage: 没有存储服务，未保存 " + key);
        return;
    }
    write(*store);
    store->flush();
}

}  // namespace

void KXLocalStorage::setIntItem(const std::string& key, std::int32_t value) {
    storeItem(key, [&](engine::SettingsStore& store) { store.setInt(key, value); });
}

void KXLocalStorage::setStringItem(const std::string& key, const std::string& value) {
    storeItem(key, [&](engine::SettingsStore& store) { store.setString(key, value); });
}

void KXLocalStorage::setFloatItem(const std::string& key, float value) {
    storeItem(key, [&](engine::SettingsStore& store) { store.setFloat(key, value); });
}

std::int32_t KXLocalStorage::getIntItem(const std::string& key, std::int32_t default_value) {
    const engine::SettingsStore* store = runningStore();
    return store != nullptr ? store->getInt(key, default_value) : default_value;
}

std::string KXLocalStorage::getStringItem(const std::string& key, const std::string& default_value) {
    const engine::SettingsStore* store = runningStore();
    return store != nullptr ? store->getString(key, default_value) : default_value;
}

float KXLocalStorage::getFloatItem(const std::string& key, float default_value) {
    const engine::SettingsStore* store = runningStore();
    return store != nullptr ? store->getFloat(key, default_value) : default_value;
}
