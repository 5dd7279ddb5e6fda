/*
 * Owns the node tree, the physics world and a flat list of behaviours, and decides when component
 * hooks run. Attaching a component puts a behaviour on the list and wakes it if its node is live;
 * inside a bulk create that waking is put off until the outermost endBulkCreate. The run methods
 * walk the list in attach order and start a behaviour that has not started yet just before its
 * hook. Destruction is only queued by destroy and carried out by flushDestroyed, which must not be
 * called from within a run pass because it compacts the list.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/core/validate.h"
#include "platform/physics/physics_world.h"

namespace tt {

Scene::Scene(Engine& engine)
    : engine_(&engine), root_(std::make_unique<Node>(*this, "")), physics_(std::make_unique<PhysicsWorld>(*this)) {
    root_->isRoot_ = true;
    root_->live_ = true;
    behaviours_.reserve(256);
}

Scene::~Scene() {
    // Nodes hold physics components; they must go while the world still exists.
    root_.reset();
    physics_.reset();
}

Node* Scene::createNode(std::string name, Node* parent) {
    if (!parent) parent = root_.get();
    auto node = std::make_unique<Node>(*this, std::move(name));
    Node* raw = node.get();
    raw->parent_ = parent;
    parent->children_.push_back(std::move(node));
    raw->refreshLive(false);
    return raw;
}

Node* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return root_->find(nameOrPath);
    // Breadth of the tree is small; a plain depth-first walk is enough.
    std::vector<Node*> stack;
    // Pushed in reverse so that the first child is popped first; of several nodes with one name,
    // the first in hierarchy order wins, inactive ones included.
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->name() == nameOrPath && !n->destroyRequested()) return n;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

std::vector<Node*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // The root carries the default tag too, so it must be left out.
        if (n != root_.get() && n->tag() == tag) out.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

Node* Scene::instantiate(const TemplateAsset& asset, const Pose& pose, Node* parent) {
    // Holding back the hooks until the pose is set lets awake see the final position.
    beginBulkCreate();
    Node* made = buildTemplateInstance(*this, asset, parent ? parent : root_.get());
    if (made) made->setWorldPose(pose);
    endBulkCreate();
    return made;
}

void Scene::destroy(Node* node) {
    if (!node || node == root_.get() || node->destroyRequested_) return;
    node->destroyRequested_ = true;
    destroyNodes_.emplace_back(node);
}

void Scene::destroy(Component* component) {
    if (!component) return;
    destroyComponents_.emplace_back(component);
}

void Scene::markSurvivesLoad(Node* node) {
    if (!node) return;
    // Only a top-level object can outlive its scene; a child is lifted to the top first.
    if (node->parent_ != root_.get()) node->setParent(nullptr, true);
    node->survivesLoad_ = true;
}

void Scene::componentAttached(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        behaviours_.push_back(b);
        component.node().behaviours_.push_back(b);
    }
    componentBecameLive(component);
}

void Scene::componentLeaving(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        auto& own = component.node().behaviours_;
        own.erase(std::remove(own.begin(), own.end(), b), own.end());
        auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
        // The slot is emptied rather than erased, so a pass that is walking the list by index
        // neither skips nor repeats a behaviour.
        if (it != behaviours_.end()) {
            *it = nullptr;
            behavioursDirty_ = true;
        }
    }
}

void Scene::componentBecameLive(Component& c) {
    if (bulkDepth_ > 0) {
        deferredLive_.emplace_back(&c);
        return;
    }
    // Waking asks only for a live node and happens once; enabling is checked after awake, so a
    // change that awake makes to the enabled state counts.
    if (c.node_->isLive() && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.isActiveAndEnabled() && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
    }
}

void Scene::componentLeftLive(Component& c) {
    if (!c.isActiveAndEnabled() && c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
}

void Scene::beginBulkCreate() { ++bulkDepth_; }

void Scene::endBulkCreate() {
    assert(bulkDepth_ > 0 && "endBulkCreate without beginBulkCreate");
    // Nested bulk creates wake nothing: with depth 2 the first end leaves 1 and returns, the
    // second reaches 0 and goes on.
    if (--bulkDepth_ > 0) return;
    // Every object of the load exists before any of them wakes; then they are enabled.
    std::vector<Ref<Component>> pending;
    // Hooks below may open a bulk create of their own; swapping the list out keeps the loops from
    // walking a vector that grows.
    pending.swap(deferredLive_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && c->node_->isLive() && !c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
    }
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled() && !c->enableNotified_) {
            c->enableNotified_ = true;
            c->onEnable();
        }
    }
}

template <class Hook>
void Scene::forEachRunnable(Hook hook) {
    // Fixed up front: behaviours added by a hook wait for the next pass. The index stays valid
    // even when push_back reallocates the list.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            // start may have disabled the behaviour, and then its hook must not run.
            if (!b->isActiveAndEnabled()) continue;
        }
        hook(*b);
    }
}

// Unlike forEachRunnable, the loop reads the size anew each round: with 3 behaviours, a fourth
// attached during a start is reached at index 3.
void Scene::runPendingStarts() {
    // A bulk create never spans frames: nothing may still wait to wake.
    assert(bulkDepth_ == 0 && deferredLive_.empty());
    // Starts may create objects whose own starts must also run before the first step.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }
    }
#ifdef TT_VALIDATE
    for (const Behaviour* b : behaviours_) TT_VALIDATE_THAT(!b || b->started_ || !b->isActiveAndEnabled());
#endif
}

void Scene::runFixedStep() { forEachRunnable([](Behaviour& b) { b.fixedStep(); }); }
void Scene::runFrame() { forEachRunnable([](Behaviour& b) { b.frame(); }); }
void Scene::runLateFrame() { forEachRunnable([](Behaviour& b) { b.lateFrame(); }); }
void Scene::runGui() { forEachRunnable([](Behaviour& b) { b.gui(); }); }

void Scene::notifyDestroy(Node& node) {
    for (auto& c : node.components_) {
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->onDisable();
        }
        // A component that never woke is passed over, so onDestroy can rely on awake having been
        // called.
        if (c->awoken_) c->onDestroy();
    }
    for (auto& ch : node.children_) notifyDestroy(*ch);
}

// Empties the Refs into the subtree before any of it is freed, so destructors cannot reach a
// half-destroyed neighbour through one.
static void endLifeRecursive(Node& node) {
    for (auto& c : node.components()) c->endLife();
    for (auto& ch : node.children()) endLifeRecursive(*ch);
    node.endLife();
}

void Scene::destroyNow(Node* node) {
    // Hooks run first, while the whole subtree is intact and its Refs still resolve; only then do
    // lives end and memory go.
    notifyDestroy(*node);
    endLifeRecursive(*node);
    std::unique_ptr<Node> owned = node->detachFromParent();
    owned.reset();
}

void Scene::flushDestroyed() {
    // Destroy hooks may ask for more destruction; keep going until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            // A component queued twice is skipped the second time, because its other Ref now reads
            // as empty.
            c->endLife();
            Node* owner = c->node_;
            componentLeaving(*c);
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        std::vector<Ref<Node>> nodes;
        nodes.swap(destroyNodes_);
        for (auto& ref : nodes)
            if (Node* n = ref.get()) destroyNow(n);
    }
    physics_->endOfFrame();
    if (behavioursDirty_) compactBehaviours();
}

void Scene::compactBehaviours() {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    behavioursDirty_ = false;
}

void Scene::clearForLoad() {
    // Collected first, since destroyNow removes each node from the children_ vector being walked.
    std::vector<Node*> doomed;
    for (auto& ch : root_->children_)
        if (!ch->survivesLoad_) doomed.push_back(ch.get());
    for (Node* n : doomed) destroyNow(n);
    destroyNodes_.clear();
    destroyComponents_.clear();
    compactBehaviours();
    physics_ = std::make_unique<PhysicsWorld>(*this);
}

std::size_t Scene::nodeCount() const {
    std::size_t count = 0;
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++count;
        for (auto& ch : n->children_) stack.push_back(ch.get());
    }
    // The root is not counted: a root with two children, one of which has a child, gives 4 - 1 =
    // 3.
    return count - 1;
}

} // namespace tt
