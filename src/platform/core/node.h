#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {

class Behaviour;
class Component;
class Scene;

// A scene object and its transform. Nodes are owned by their parent (top-level nodes by the
// scene's root); components are owned by their node.
class Node : public Lifetime {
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

    // Activation. A node is live when it and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool isLive() const { return live_; }
    void setActive(bool active);

    // Hierarchy.
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const { return children_[index].get(); }
    Node* findChild(std::string_view name) const;
    // Slash-separated path below this node; an empty path is this node.
    Node* find(std::string_view path) const;
    // Re-parents keeping the world pose (parent null = top level).
    void setParent(Node* newParent, bool keepWorldPose = true);
    bool isDescendantOf(const Node& ancestor) const;
    std::string path() const;  // from the top level, for messages

    // Local transform.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

    // World transform (scale is lossy: no shear).
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    Vec3 worldScale() const;
    Pose worldPose() const;
    void setWorldPosition(Vec3 p);
    void setWorldRotation(Quat q);
    void setWorldPose(const Pose& pose);
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(worldRotation()); }
    void setEulerAngles(Vec3 degrees) { setWorldRotation(quatFromEulerDegrees(degrees)); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 forward() const { return worldRotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return worldRotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return worldRotation() * Vec3(1, 0, 0); }

    // Moves along / turns about the node's own axes.
    void translate(Vec3 localDelta);
    void rotate(Vec3 eulerDegrees);
    // Turns the node so that its forward axis (+z) points at the target.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    void lookAt(const Node& target, Vec3 worldUp = Vec3(0, 1, 0)) { lookAt(target.worldPosition(), worldUp); }

    // Counts every transform write made by code (not by physics write-back) on this node or
    // an ancestor, and every re-parenting; physics uses it to know when to teleport a body.
    std::uint64_t hierarchyStamp() const;
    // Physics writes its result through this: it does not count as a move by code.
    void setWorldPoseFromSimulation(const Pose& pose);

    // Components.
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first over this node and its descendants (live or not if includeInactive).
    template <class T>
    std::vector<T*> getInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The behaviours among the components, in the same order; the scene keeps the list.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    bool destroyRequested() const { return destroyRequested_; }
    bool survivesSceneLoad() const { return survivesLoad_; }

private:
    friend class Scene;
    friend class SceneGraphAccess;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !live_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
    }
    void touchTransform() { ++ownStamp_; }
    void refreshLive(bool notify);
    std::unique_ptr<Node> detachFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool live_ = false;
    bool destroyRequested_ = false;
    bool survivesLoad_ = false;
    bool isRoot_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t ownStamp_ = 0;
};

} // namespace tt
