#pragma once
// Nodes: a name, a tag, an active flag, a transform and components, in a tree owned by the scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine {

class Scene;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node(Scene& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // --- active state -----------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Kept when the scene is cleared (only meaningful on top-level nodes).
    bool keepAcrossScenes() const { return keep_; }
    void setKeepAcrossScenes(bool on) { keep_ = on; }

    // --- hierarchy --------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const;
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    // Moves this node under a new parent (the scene root when null). With worldPositionStays the
    // world pose is kept; otherwise the local pose is.
    void setParent(Node* parent, bool worldPositionStays = true);
    Node& addChild(std::string name);
    // Path lookup below this node: "BeGin/StartPoint"; a segment "#i" is child i. Inactive
    // nodes are found too.
    Node* find(std::string_view path) const;
    bool isChildOf(const Node& ancestor) const;

    // --- transform --------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = fromEuler(e); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 e) { setRotation(fromEuler(e)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 up() const { return rotation() * vec3::up; }
    Vec3 right() const { return rotation() * vec3::right; }
    void setForward(Vec3 f) { setRotation(lookRotation(f)); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Mat4 localToWorldMatrix() const;

    void translate(Vec3 delta, bool inWorld = false);
    // Rotates by Euler angles about local axes (or world axes).
    void rotate(Vec3 euler, bool inWorld = false);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = vec3::up);

    // --- components ------------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::shared_ptr<Component> component, std::string typeName = {});

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this node included; inactive nodes only when includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // --- lifetime ---------------------------------------------------------------------------
    // Deferred to the end of the frame: until then the node is found and its code runs.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class Component;
    friend class Template;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->collect<T>(out, includeInactive);
    }
    void updateActiveInHierarchy(bool parentActive);
    std::shared_ptr<Node> detach();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once in an active part of the scene tree
    bool keep_ = false;
    bool destroyRequested_ = false;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
};

}  // namespace engine
