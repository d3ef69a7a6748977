#pragma once
// The scene: the node tree, the component lifecycle, the engine's systems and services, and the
// frame loop that runs them in the engine's frame order.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/system.h"

namespace engine {

class Template;
class Resources;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene whose code is running (the most recently created live scene).
    static Scene* current();

    // --- nodes ------------------------------------------------------------------------------
    Node& root() { return *root_; }
    Node& createNode(std::string name, Node* parent = nullptr);
    // Deep-copies a template under parent (the root when null); the copy is named
    // "<template name>(Clone)". Null when the template cannot be loaded.
    Node* instantiate(std::string_view templatePath, Node* parent = nullptr);
    Node* instantiate(const Template& tmpl, Node* parent = nullptr);
    // Loads a scene file: a template whose root's children become top-level nodes under their
    // own names (not clones). False when the template cannot be loaded.
    bool loadScene(std::string_view templatePath);
    // An active node by name, or by path from the root when the text holds '/'.
    Node* find(std::string_view nameOrPath) const;
    Node* findWithTag(std::string_view tag) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;
    // Destroys every top-level node not kept across scene changes.
    void clear();

    // --- time and the loop ------------------------------------------------------------------
    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale; }
    // Runs one frame of the engine loop for a real frame delta.
    void frame(float realDelta);
    // Application pause and resume notifications.
    void applicationPause(bool paused);
    // Delivers a message from native code to the components of the active node of that name.
    bool sendMessage(std::string_view nodeName, std::string_view method, const std::string& message);

    // --- services and systems ---------------------------------------------------------------
    template <class T, class... Args>
    T& addService(Args&&... args) {
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services_[typeid(T)] = s;
        serviceOrder_.push_back(s);
        if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&ref);
        return ref;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    Resources& resources() { return *resources_; }

    // Destroys every node (with their hooks), then the systems. Runs from the destructor too.
    void shutdown();

private:
    friend class Node;
    friend class Component;

    void markActive(Node& node, bool parentActive);
    void activateTree(Node& node);
    void activate(Component& c);
    void deactivate(Component& c);
    void queueStart(Component& c);
    void runPendingStarts();
    void physicsStep();
    template <class Fn>
    void forEachRunning(Node& node, Fn&& fn);
    void queueDestroy(Node& node);
    void queueDestroy(Component& c);
    void processDestroyQueue();
    void tearDown(Node& node);
    void tearDown(Component& c);

    std::shared_ptr<Node> root_;
    FrameTime time_;
    double physicsAccumulator_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<NodeRef> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::vector<System*> systems_;
    std::shared_ptr<Resources> resources_;
    Scene* previous_ = nullptr;
    bool shutDown_ = false;
};

}  // namespace engine
