#pragma once
// Components: the behaviour attached to nodes. The scene calls their hooks in the frame order of
// the engine loop; a component overrides the hooks it needs.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/contact.h"
#include "engine/scene/handles.h"

namespace engine {

class Scene;
struct FrameTime;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    Scene& scene() const;
    const FrameTime& time() const;

    // Type name from the component registry ("" for types created directly in code).
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, created and on a node active in the hierarchy: the state in which hooks run.
    bool isActiveAndEnabled() const;

    // Deferred to the end of the frame, like node destruction.
    void destroy();
    bool destroyed() const { return destroyRequested_; }

    // Increases whenever the component stops running (disabled, deactivated, destroyed): routines
    // started before compare it to know that they must end.
    unsigned runEpoch() const { return runEpoch_; }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // A message from native code addressed to this component's node.
    virtual void onNativeMessage(std::string_view /*method*/, const std::string& /*message*/) {}
    virtual void onDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class ComponentRegistry;

    Node* node_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;  // creation hook has run
    bool running_ = false;  // between enable and disable hooks
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyedHookRun_ = false;
    unsigned runEpoch_ = 0;
};

template <class T>
Ref<T>::Ref(T* component) {
    if (component) ptr_ = static_cast<Component*>(component)->weak_from_this();
}

}  // namespace engine
