/*
 * Implements the scene tree: ownership of children, the effective active state, path lookup and
 * the transform chain. Parents own their children through shared pointers, while parent_ is a
 * plain back pointer that has to change together with the parent's child list. Only local
 * position, rotation and scale are stored; world values are computed by walking up the parents on
 * each call, and world setters convert back to local. Attaching components, toggling a node and
 * reparenting all lead to the scene's activate and deactivate calls.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/scene.h"

namespace engine {

// weak_from_this yields an empty handle for a node that no shared_ptr owns yet, so a handle taken
// inside the Node constructor would stay empty.
NodeRef::NodeRef(Node* node) {
    if (node) ptr_ = node->weak_from_this();
}

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

// --- active state ---------------------------------------------------------------------------

void Node::setActive(bool on) {
    // A node outside the tree only records the flag; setParent works out the effective state
    // later. The scene root has no parent and counts as being under an active one.
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (parent_ || this == &scene_->root())
        updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Runs a node's own components before its children. The flag is stored before the hooks run, so
// they already see the new state.
void Node::updateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Hooks may add components: walk by index over what is there now.
        for (size_t i = 0; i < components_.size(); ++i) {
            // The copied pointer keeps the component alive and in place if a hook changes the
            // vector.
            auto keep = components_[i];
            if (now)
                scene_->activate(*keep);
            else
                scene_->deactivate(*keep);
        }
    }
    // Children receive the flag as it stands after this node's hooks, which may have toggled it
    // again.
    for (size_t i = 0; i < children_.size(); ++i) {
        auto keep = children_[i];
        keep->updateActiveInHierarchy(activeInHierarchy_);
    }
}

// --- hierarchy ------------------------------------------------------------------------------

Node* Node::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

size_t Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<size_t>(
        std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; }) - s.begin());
}

// The index counts positions after this node is taken out: in [A, B, C, D], moving A to 2 leaves
// [B, C, D] and gives [B, C, A, D]. Larger values are clamped, so the node goes last.
void Node::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const size_t from = siblingIndex();
    auto self = s[from];
    s.erase(s.begin() + static_cast<long>(from));
    s.insert(s.begin() + static_cast<long>(std::min(index, s.size())), std::move(self));
}

// Unlinks the node and hands its ownership to the caller; dropping the result may free the node.
// The active flag is left stale until setParent refreshes it.
std::shared_ptr<Node> Node::detach() {
    if (!parent_) return shared_from_this();
    auto& s = parent_->children_;
    auto it = std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; });
    auto self = *it;
    s.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::setParent(Node* parent, bool worldPositionStays) {
    if (!parent) parent = &scene_->root();
    // Refusing itself and its own descendants keeps the tree free of ownership cycles.
    if (parent == parent_ || parent == this || parent->isChildOf(*this)) return;
    // The world pose has to be read while the old parent chain is still linked.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    auto self = detach();
    parent->children_.push_back(std::move(self));
    parent_ = parent;
    if (worldPositionStays) {
        const Vec3 parentScale = parent->lossyScale();
        setRotation(worldRot);
        setPosition(worldPos);
        localScale_ = worldScale / parentScale;
    }
    // Comes last, so hooks triggered by the move see the final parent and pose.
    updateActiveInHierarchy(parent->activeInHierarchy_);
}

Node& Node::addChild(std::string name) {
    return scene_->createNode(std::move(name), this);
}

// Takes one segment per round, so "A/#1" goes to the first child named A, then to that node's
// second child. An empty path returns this node, and doubled slashes are skipped. The first match
// is final: a later sibling of the same name is not tried if the rest of the path fails.
Node* Node::find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Node* next = nullptr;
        size_t index = 0;
        // from_chars stops quietly at the first non-digit, so the all_of check is what makes "#2a"
        // a plain name instead of index 2. A lone "#" or an index too large for size_t is also
        // looked up as a name.
        if (segment.size() > 1 && segment[0] == '#' &&
            std::from_chars(segment.data() + 1, segment.data() + segment.size(), index).ec == std::errc{} &&
            std::all_of(segment.begin() + 1, segment.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            next = at->child(index);
        } else {
            for (const auto& c : at->children_)
                if (c->name_ == segment) {
                    next = c.get();
                    break;
                }
        }
        at = next;
    }
    return const_cast<Node*>(at);
}

bool Node::isChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

// --- transform ------------------------------------------------------------------------------

Vec3 Node::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Node::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Node::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Node::setRotation(Quat world) {
    // Normalizing keeps rounding errors from building up over repeated rotations.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Node::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Node::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Node::transformPoint(Vec3 local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Node::inverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
    // An axis scaled to zero has no inverse; its coordinate becomes 0 instead of a division by
    // zero.
    return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
            s.z != 0 ? unrotated.z / s.z : 0};
}

// The full matrix product keeps the shear of a rotated child under a non-uniformly scaled parent,
// which a separate rotation and lossyScale cannot express.
Mat4 Node::localToWorldMatrix() const {
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Node::translate(Vec3 delta, bool inWorld) {
    // A local delta is rotated but not scaled, so its length is in world units.
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Node::rotate(Vec3 euler, bool inWorld) {
    const Quat q = fromEuler(euler);
    if (inWorld)
        setRotation(q * rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * q);
}

// Swings the position about the point and turns the node by the same rotation. With point (1,0,0),
// axis y and 180 degrees, a node at (3,0,0) has offset (2,0,0), which becomes (-2,0,0), and ends
// at (-1,0,0).
void Node::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Node::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 dir = worldTarget - position();
    // A target at the node's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) > kVectorEpsilon) setRotation(lookRotation(dir, worldUp));
}

// --- components -----------------------------------------------------------------------------

void Node::attach(std::shared_ptr<Component> component, std::string typeName) {
    // The reference outlives the move below because components_ then owns the object. Owner, type
    // name and list entry are set before activation, so hooks can rely on them. On an inactive
    // node, activation waits for updateActiveInHierarchy.
    Component& c = *component;
    c.node_ = this;
    if (!typeName.empty()) c.typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    if (activeInHierarchy_) scene_->activate(c);
}

// Compares the exact type name, so unlike the template overload it does not find a component by
// its base class.
Component* Node::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void Node::destroy() {
    scene_->queueDestroy(*this);
}

}  // namespace engine
