#pragma once
// The player's stored settings as an engine system: writes go to memory at once and are
// committed in one transaction at the end of every frame that changed something, on application
// pause and at shutdown. Every write is recorded in the trace.
#include <filesystem>

#include "engine/scene/system.h"
#include "engine/storage/settings_store.h"

namespace engine {

class StoredSettings : public System {
public:
    explicit StoredSettings(std::filesystem::path file);

    SettingsStore& store() { return store_; }

    void endFrame(Scene&) override { store_.commit(); }
    void applicationPause(Scene&, bool paused) override {
        if (paused) store_.checkpoint();
    }
    void shutdown(Scene&) override { store_.commit(); }

private:
    SettingsStore store_;
};

}  // namespace engine
