#pragma once
// Weak handles to nodes and components. Nodes and components are owned by their parents; every
// other reference is one of these handles, which reads as empty once its target is freed at the
// end of the frame of its destruction.
#include <memory>

namespace engine {

class Node;
class Component;

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const std::shared_ptr<Node>& node) : ptr_(node) {}
    NodeRef(Node* node);
    NodeRef(Node& node) : NodeRef(&node) {}

    Node* get() const { return ptr_.expired() ? nullptr : ptr_.lock().get(); }
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const NodeRef& other) const { return get() == other.get(); }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<Node> ptr_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);
    Ref(T& component) : Ref(&component) {}

    T* get() const { return ptr_.expired() ? nullptr : static_cast<T*>(ptr_.lock().get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<Component> ptr_;
};

}  // namespace engine
