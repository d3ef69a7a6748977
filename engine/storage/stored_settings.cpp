/*
 * Connects the settings store to the trace: visiting the variant keeps numbers as JSON numbers,
 * and deletions do not reach this listener.
 */
#include "engine/storage/stored_settings.h"

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"

namespace engine {

StoredSettings::StoredSettings(std::filesystem::path file) : store_(std::move(file)) {
    store_.setWriteListener([](std::string_view key, const SettingValue& value) {
        nlohmann::ordered_json v;
        std::visit([&v](const auto& x) { v = x; }, value);
        trace::record("setting", {{"key", key}, {"value", v}});
    });
}

}  // namespace engine
