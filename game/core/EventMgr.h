#pragma once
// The named-event bus: an event name and one untyped argument, delivered synchronously to every
// handler subscribed to that name, in subscription order.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/value.h"
#include "game/core/Singleton.h"

namespace game {

using engine::Value;

// A handler: a method on an object. Two handlers are equal when they call the same method on
// the same object.
class event_handler {
public:
    template <class C>
    event_handler(C* object, void (C::*method)(const std::string&, const Value&))
        : object_(object),
          call_([object, method](const std::string& n, const Value& v) { (object->*method)(n, v); }) {
        static_assert(sizeof(method) <= sizeof(methodKey_));
        std::memcpy(methodKey_, &method, sizeof(method));
        methodSize_ = sizeof(method);
    }
    void operator()(const std::string& name, const Value& udata) const { call_(name, udata); }
    bool operator==(const event_handler& other) const {
        return object_ == other.object_ && methodSize_ == other.methodSize_ &&
               std::memcmp(methodKey_, other.methodKey_, methodSize_) == 0;
    }

private:
    const void* object_;
    unsigned char methodKey_[16] = {};
    size_t methodSize_ = 0;
    std::function<void(const std::string&, const Value&)> call_;
};

class EventMgr : public ComponentSingleton<EventMgr> {
public:
    static constexpr const char* ClassName = "EventMgr";

    void AddListener(const std::string& event_name, const event_handler& h);
    void RemoveListener(const std::string& event_name, const event_handler& h);
    void Emit(const std::string& event_name, const Value& udata = {});
    void Clear_Event_handler() { dic.clear(); }

    bool HasListeners(const std::string& event_name) const { return dic.count(event_name) > 0; }

private:
    std::map<std::string, std::vector<event_handler>> dic;
};

}  // namespace game
