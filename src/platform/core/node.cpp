/*
 * Keeps a tree in which each parent owns its children, and works out world transforms on demand by
 * walking up the parent links. Local setters store a value and raise the node's stamp; world
 * setters convert through the parent and end in those local setters. The live flag, by contrast,
 * is stored, so activation and re-parenting push it down through refreshLive, which tells the
 * scene about the affected components.
 */
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace tt {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then own components, so that bodies go before the bodies they hang from.
    children_.clear();
    // The scene must drop its pointers while the components still exist, since it inspects their
    // type and their node.
    for (auto& c : components_) scene_->componentLeaving(*c);
    components_.clear();
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshLive(true);
}

void Node::refreshLive(bool notify) {
    // A parentless node is live only if it is the scene's root. Activating a child under an
    // inactive parent just stores its flag; the scene is told once the parent becomes live.
    const bool nowLive = parent_ ? (activeSelf_ && parent_->live_) : isRoot_;
    if (nowLive == live_) {
        // Subtree state follows only from changes; nothing to do when this node is unchanged.
        return;
    }
    live_ = nowLive;
    if (notify) {
        for (auto& c : components_) {
            if (live_) scene_->componentBecameLive(*c);
            else scene_->componentLeftLive(*c);
        }
    }
    for (auto& ch : children_) ch->refreshLive(notify);
}

Node* Node::findChild(std::string_view name) const {
    for (auto& ch : children_)
        if (ch->name_ == name) return ch.get();
    return nullptr;
}

Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        // For "Arm/Hand" the first round looks up Arm among the direct children and leaves "Hand";
        // the second finds no slash, so substr takes the rest and the loop ends.
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        current = current->findChild(part);
        if (!current) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current);
}

bool Node::isDescendantOf(const Node& ancestor) const {
    for (Node* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::string Node::path() const {
    if (!parent_ || !parent_->parent_) return name_;
    return parent_->path() + "/" + name_;
}

std::unique_ptr<Node> Node::detachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::setParent(Node* newParent, bool keepWorldPose) {
    if (!newParent) newParent = &scene_->root();
    // Moving a node under itself or a descendant would cut the subtree off from the root in an
    // ownership cycle.
    if (newParent == parent_ || newParent == this || newParent->isDescendantOf(*this)) return;
    // Taken before the move, because afterwards the same getters would go through the new parent.
    const Pose world = worldPose();
    const Vec3 scale = worldScale();
    std::unique_ptr<Node> self = detachFromParent();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (keepWorldPose) {
        setWorldPose(world);
        const Vec3 parentScale = parent_->worldScale();
        localScale_ = scale / parentScale;
    }
    touchTransform();
    refreshLive(true);
}

void Node::setLocalPosition(Vec3 p) { localPosition_ = p; touchTransform(); }
void Node::setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); touchTransform(); }
void Node::setLocalScale(Vec3 s) { localScale_ = s; touchTransform(); }

Vec3 Node::worldPosition() const {
    if (!parent_) return localPosition_;
    const Pose p = parent_->worldPose();
    // Parent at x 10 with scale 2 and no rotation: local x 1 lands at 12. setWorldPosition undoes
    // these steps in reverse: (12 - 10) / 2 = 1.
    return p.position + p.rotation * (parent_->worldScale() * localPosition_);
}

Quat Node::worldRotation() const {
    Quat q = localRotation_;
    for (Node* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vec3 Node::worldScale() const {
    Vec3 s = localScale_;
    for (Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Pose Node::worldPose() const {
    if (!parent_) return {localPosition_, localRotation_};
    const Pose parentPose = parent_->worldPose();
    return {parentPose.position + parentPose.rotation * (parent_->worldScale() * localPosition_),
            parentPose.rotation * localRotation_};
}

void Node::setWorldPosition(Vec3 p) {
    if (!parent_) { setLocalPosition(p); return; }
    const Pose parentPose = parent_->worldPose();
    const Vec3 s = parent_->worldScale();
    setLocalPosition((glm::inverse(parentPose.rotation) * (p - parentPose.position)) / s);
}

void Node::setWorldRotation(Quat q) {
    if (!parent_) { setLocalRotation(q); return; }
    setLocalRotation(glm::inverse(parent_->worldRotation()) * q);
}

void Node::setWorldPose(const Pose& pose) {
    setWorldPosition(pose.position);
    setWorldRotation(pose.rotation);
}

void Node::setWorldPoseFromSimulation(const Pose& pose) {
    // The setters below raise the stamp; putting it back hides the write from hierarchyStamp, for
    // this node and its descendants alike.
    const std::uint64_t stamp = ownStamp_;
    setWorldPose(pose);
    ownStamp_ = stamp;
}

Mat4 Node::localToWorld() const {
    const Pose p = worldPose();
    return composeMatrix(p.position, p.rotation, worldScale());
}

Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }

void Node::translate(Vec3 localDelta) {
    setLocalPosition(localPosition_ + localRotation_ * localDelta);
}

void Node::rotate(Vec3 eulerDegrees) {
    setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees));
}

void Node::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 from = worldPosition();
    Vec3 dir = target - from;
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // The up vector must not be parallel to the view direction, or no sideways axis can be
    // derived; looking straight up with the default up falls back to +z.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAtLH looks down +z, the engine's forward axis.
    setWorldRotation(glm::quatLookAtLH(dir, up));
}

std::uint64_t Node::hierarchyStamp() const {
    std::uint64_t sum = 0;
    for (const Node* n = this; n; n = n->parent_) sum += n->ownStamp_;
    return sum;
}

Component* Node::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the scene is told, because componentAttached may run awake at once, and awake may
    // use the node.
    raw->node_ = this;
    components_.push_back(std::move(component));
    scene_->componentAttached(*raw);
    return raw;
}

} // namespace tt
