#pragma once
// The singleton base of the game's managers that are scene components.
#include "engine/scene/scene.h"

namespace game {

// Managers that are scene components. T names its node through `static constexpr const char*
// ClassName`. The instance lives on a node that survives scene changes.
template <class T>
class ComponentSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* existing = _instance.get()) return *existing;
        engine::Scene& scene = *engine::Scene::current();
        if (T* found = scene.root().template getComponentInChildren<T>(true)) {
            _instance = engine::Ref<T>(found);
            return *found;
        }
        engine::Node& node = scene.createNode(T::ClassName);
        T& created = node.addComponent<T>();
        _instance = engine::Ref<T>(created);
        return created;
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }

    void onCreate() override {
        node().setKeepAcrossScenes(true);
        if (_instance && _instance.get() != this) {
            node().destroy();
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
    }

protected:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
