/*
 * Keeps a list of handlers per event name and calls them directly from Emit. An emission is traced
 * before delivery, so it is recorded even when nobody listens.
 */
#include "game/core/EventMgr.h"

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"

namespace game {

// Duplicates are kept: a handler added twice runs twice and needs two removals.
void EventMgr::AddListener(const std::string& event_name, const event_handler& h) {
    dic[event_name].push_back(h);
}

void EventMgr::RemoveListener(const std::string& event_name, const event_handler& h) {
    auto it = dic.find(event_name);
    if (it == dic.end()) return;
    auto& list = it->second;
    // Searches from the newest entry back and removes one match only.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == h) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
    // HasListeners tests only for the key, so an empty list must not remain.
    if (list.empty()) dic.erase(it);
}

void EventMgr::Emit(const std::string& event_name, const Value& udata) {
    nlohmann::ordered_json arg;
    if (const auto* s = std::get_if<std::string>(&udata))
        arg = *s;
    else if (const auto* i = std::get_if<int32_t>(&udata))
        arg = *i;
    else if (const auto* f = std::get_if<float>(&udata))
        arg = *f;
    else if (const auto* n = std::get_if<engine::NodeRef>(&udata))
        arg = *n ? nlohmann::ordered_json((*n)->name()) : nlohmann::ordered_json();
    engine::trace::record("event", {{"name", event_name}, {"arg", arg}});

    auto it = dic.find(event_name);
    if (it == dic.end()) return;
    // Delivered to the list as it stands when the emission begins.
    const auto snapshot = it->second;
    for (const auto& handler : snapshot) handler(event_name, udata);
}

}  // namespace game
