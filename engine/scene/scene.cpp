/*
 * Owns the node tree and drives the component lifecycle from the frame loop. New nodes are linked
 * to a parent, get their active flags from the top down, and then pass through activateTree, which
 * runs creation and enable hooks and queues starts for runPendingStarts. Destruction is deferred:
 * queueDestroy collects requests, and processDestroyQueue tears them down after rendering. Hooks
 * can re-enter this code, so activate, deactivate and tearDown set their state flags before
 * calling the hook those flags guard.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"

namespace engine {
namespace {
Scene* currentScene = nullptr;
}

Scene::Scene() : resources_(std::make_shared<Resources>()) {
    root_ = std::make_shared<Node>(*this, "");
    // The root has no parent to inherit from, and createNode copies this flag from the parent, so
    // without it new nodes under the root would start inactive.
    root_->activeInHierarchy_ = true;
    previous_ = currentScene;
    currentScene = this;
}

Scene::~Scene() {
    shutdown();
    // shutdown returns at once if it already ran, and frame may have made this scene current again
    // since then, so the pointer is checked once more before the object goes away.
    if (currentScene == this) currentScene = previous_;
}

Scene* Scene::current() {
    return currentScene;
}

// --- nodes ----------------------------------------------------------------------------------

Node& Scene::createNode(std::string name, Node* parent) {
    if (!parent) parent = root_.get();
    auto node = std::make_shared<Node>(*this, std::move(name));
    Node& ref = *node;
    parent->children_.push_back(std::move(node));
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
    return ref;
}

Node* Scene::instantiate(std::string_view templatePath, Node* parent) {
    auto tmpl = resources_->load<Template>(templatePath);
    return tmpl ? instantiate(*tmpl, parent) : nullptr;
}

Node* Scene::instantiate(const Template& tmpl, Node* parent) {
    auto tree = tmpl.build(*this);
    if (!tree) return nullptr;
    tree->setName(tmpl.name() + "(Clone)");
    if (!parent) parent = root_.get();
    Node& ref = *tree;
    parent->children_.push_back(std::move(tree));
    ref.parent_ = parent;
    // The whole copy is active before the first creation hook runs, so hooks find its nodes.
    markActive(ref, parent->activeInHierarchy_);
    activateTree(ref);
    return &ref;
}

bool Scene::loadScene(std::string_view templatePath) {
    auto tmpl = resources_->load<Template>(templatePath);
    if (!tmpl) return false;
    auto holder = tmpl->build(*this);
    // Every node of the scene exists before the first creation hook runs.
    std::vector<std::shared_ptr<Node>> top = std::move(holder->children_);
    holder->children_.clear();
    for (auto& child : top) {
        // The pointer is copied, not moved: top keeps each node alive through the hooks below,
        // even if one of them takes a node out of the root's list.
        root_->children_.push_back(child);
        child->parent_ = root_.get();
    }
    for (auto& child : top) markActive(*child, true);
    for (auto& child : top) activateTree(*child);
    return true;
}

namespace {
// Depth first, in child order: with children A (holding a Door) and then Door, the Door inside A
// is returned. An inactive node hides its whole subtree.
Node* findActive(const Node& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (!c->activeInHierarchy()) continue;
        if (c->name() == name) return c.get();
        if (Node* hit = findActive(*c, name)) return hit;
    }
    return nullptr;
}

template <class Fn>
void visitActive(const Node& node, Fn&& fn) {
    for (const auto& c : node.children()) {
        if (!c->activeInHierarchy()) continue;
        fn(*c);
        visitActive(*c, fn);
    }
}
}  // namespace

Node* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) return findActive(*root_, nameOrPath);
    // The path lookup's result is checked for activity here, so both forms of lookup return active
    // nodes or null.
    Node* hit = root_->find(nameOrPath);
    return hit && hit->activeInHierarchy() ? hit : nullptr;
}

Node* Scene::findWithTag(std::string_view tag) const {
    Node* found = nullptr;
    // The walk has no early exit; the found check keeps the first match in tree order.
    visitActive(*root_, [&](Node& n) {
        if (!found && n.tag() == tag) found = &n;
    });
    return found;
}

std::vector<Node*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    visitActive(*root_, [&](Node& n) {
        if (n.tag() == tag) out.push_back(&n);
    });
    return out;
}

void Scene::clear() {
    for (const auto& c : root_->children_)
        if (!c->keep_) c->destroy();
}

// --- lifecycle ------------------------------------------------------------------------------

void Scene::markActive(Node& node, bool parentActive) {
    // An inactive ancestor wins: under a node whose own flag is off, children get false here even
    // when their own flag is on, and keep that own flag for later.
    node.activeInHierarchy_ = parentActive && node.activeSelf_;
    for (auto& child : node.children_) markActive(*child, node.activeInHierarchy_);
}

void Scene::activateTree(Node& node) {
    if (!node.activeInHierarchy_) return;
    // Hooks may add or remove components and children, so the size is read on each pass and a
    // shared pointer holds the current item while its hooks run.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto keep = node.components_[i];
        activate(*keep);
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        auto keep = node.children_[i];
        activateTree(*keep);
    }
}

// Brings a component as far as its state allows. onCreate runs once, even for a disabled
// component; onEnable runs at each change to running; onStart is left to the queue. Calling it on
// a component that is already running changes nothing.
void Scene::activate(Component& c) {
    if (c.destroyedHookRun_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // The creation hook may have disabled the component or deactivated its node.
    if (c.enabled_ && !c.running_ && c.node_->activeInHierarchy()) {
        c.running_ = true;
        c.onEnable();
        // onEnable may already have disabled the component again; the entry is still queued, and
        // runPendingStarts then skips it.
        if (!c.started_) queueStart(c);
    }
}

void Scene::deactivate(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    // The count changes with each stop, so a value remembered from an earlier run no longer
    // matches after the component is enabled again.
    ++c.runEpoch_;
    c.onDisable();
}

void Scene::queueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

void Scene::runPendingStarts() {
    // Starts may create components whose starts then run in the same pass.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped because it is not running
            // can be queued again by activate when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->running_) continue;
            c->started_ = true;
            c->onStart();
        }
    }
}

template <class Fn>
void Scene::forEachRunning(Node& node, Fn&& fn) {
    // Visits a node's components before its children. A component added during the walk may be
    // reached, but started_ is still false, so its per-frame hooks wait until its start has run.
    if (!node.activeInHierarchy_) return;
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component* c = node.components_[i].get();
        if (c->running_ && c->started_) fn(*c);
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        auto keep = node.children_[i];
        forEachRunning(*keep, fn);
    }
}

void Scene::queueDestroy(Node& node) {
    // The flag keeps a node from being queued twice, and the root cannot be destroyed this way.
    if (node.destroyRequested_ || &node == root_.get()) return;
    node.destroyRequested_ = true;
    destroyNodes_.emplace_back(&node);
}

void Scene::queueDestroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponents_.emplace_back(&c);
}

void Scene::tearDown(Component& c) {
    if (c.destroyedHookRun_) return;
    // Stopping first puts onDisable before onDestroy. The epoch is raised again below so that it
    // also changes for a component that was not running. onDestroy is paired with onCreate: a
    // component that was never created gets neither.
    deactivate(c);
    ++c.runEpoch_;
    c.destroyedHookRun_ = true;
    if (c.created_) c.onDestroy();
}

void Scene::tearDown(Node& node) {
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto keep = node.components_[i];
        tearDown(*keep);
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        auto keep = node.children_[i];
        tearDown(*keep);
    }
}

void Scene::processDestroyQueue() {
    // Destruction hooks may destroy more; run until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            // Erasing the component from its node's list may drop the last other reference, so
            // this one keeps it valid until the end of the pass.
            auto keep = c->shared_from_this();
            tearDown(*c);
            auto& list = c->node_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto nodes = std::move(destroyNodes_);
        destroyNodes_.clear();
        for (auto& ref : nodes) {
            Node* n = ref.get();
            if (!n) continue;
            auto keep = n->shared_from_this();
            // Hooks run while the node is still attached, so they can reach its parent; detaching
            // comes after.
            tearDown(*n);
            n->detach();
        }
    }
}

// --- the loop -------------------------------------------------------------------------------

void Scene::physicsStep() {
    runPendingStarts();
    time_.inPhysicsStep = true;
    // During a step, hooks read the fixed step length as deltaTime; frame puts the scaled frame
    // time back after the last step.
    time_.deltaTime = FrameTime::kFixedDelta;
    forEachRunning(*root_, [](Component& c) { c.onPhysicsStep(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(*this);
    time_.inPhysicsStep = false;
    ++time_.physicsStepCount;
}

void Scene::frame(float realDelta) {
    currentScene = this;
    // 1. Frame time.
    const float unscaled = std::clamp(realDelta, 0.0f, FrameTime::kMaximumDelta);
    // With a time scale of 0 no physics time is added, yet input, updates and rendering still run.
    const float scaled = unscaled * time_.timeScale;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.frameDeltaTime = scaled;
    time_.time += scaled;

    // 2. Fixed physics steps of game time. The small tolerance keeps frames of exactly one step
    // from losing a step to rounding.
    physicsAccumulator_ += scaled;
    while (physicsAccumulator_ >= FrameTime::kFixedDelta - 1e-7) {
        // What is left carries over: a frame worth 2.5 steps runs two and leaves half a step, so
        // another half step next frame completes a third. The tolerance can leave the remainder
        // slightly below zero, which the next frame makes up.
        physicsAccumulator_ -= FrameTime::kFixedDelta;
        physicsStep();
    }
    time_.deltaTime = scaled;

    // 3. Input and UI pointer handling.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->input(*this);

    // 4. Starts, per-frame hooks, routines and frame tweens, late per-frame hooks.
    runPendingStarts();
    forEachRunning(*root_, [](Component& c) { c.onUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterUpdate(*this);
    forEachRunning(*root_, [](Component& c) { c.onLateUpdate(); });

    // 5. Render.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);

    // 6. End of frame.
    processDestroyQueue();
    resources_->endFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
    ++time_.frameCount;
}

void Scene::applicationPause(bool paused) {
    forEachRunning(*root_, [paused](Component& c) { c.onApplicationPause(paused); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->applicationPause(*this, paused);
}

bool Scene::sendMessage(std::string_view nodeName, std::string_view method, const std::string& message) {
    Node* target = find(nodeName);
    if (!target) {
        log::error("native message " + std::string(method) + " for missing node " + std::string(nodeName));
        return false;
    }
    for (size_t i = 0; i < target->components_.size(); ++i) {
        auto keep = target->components_[i];
        // started_ is not checked, so a message can arrive before onStart. The result tells
        // whether the node was found, not whether a component handled the message.
        if (keep->running_) keep->onNativeMessage(method, message);
    }
    return true;
}

void Scene::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Scene* previous = currentScene;
    currentScene = this;
    // Marks the top-level nodes as already requested, so queueDestroy ignores them if a hook asks
    // for their destruction during the teardown.
    for (const auto& c : root_->children_) c->destroyRequested_ = true;
    tearDown(*root_);
    root_->children_.clear();
    root_->components_.clear();
    pendingStarts_.clear();
    destroyNodes_.clear();
    destroyComponents_.clear();
    for (size_t i = systems_.size(); i-- > 0;) systems_[i]->shutdown(*this);
    // These are plain pointers into objects the services own, so they are dropped before the
    // services are released.
    systems_.clear();
    // serviceOrder_ still holds a reference to each service, so emptying the map does not decide
    // the order; popping from the back then releases the latest added first.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    // If another scene was current it becomes current again; otherwise the one that was current
    // before this scene was created takes over.
    currentScene = previous == this ? previous_ : previous;
}

}  // namespace engine
