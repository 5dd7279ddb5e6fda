#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/node.h"

namespace tt {

class Engine;
class Behaviour;
class Component;
class PhysicsWorld;
struct TemplateAsset;

// The loaded world: one node tree with a hidden root, the behaviours that run on it and the
// physics world that goes with it. Loading another scene clears it, keeps the nodes marked
// to survive and gives the new content a fresh physics world.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Node& root() const { return *root_; }
    PhysicsWorld& physics() const { return *physics_; }

    // A new empty node, live at once when its parent is (top level when parent is null).
    Node* createNode(std::string name, Node* parent = nullptr);
    // The first node with this name, depth first in child order; a name with slashes is a path
    // from the top level.
    Node* find(std::string_view nameOrPath) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;

    // A fresh copy of a template, placed at the world pose, under `parent` (top level if null).
    Node* instantiate(const TemplateAsset& asset, const Pose& pose, Node* parent = nullptr);

    // Deferred: the node or component stays until the end of the frame.
    void destroy(Node* node);
    void destroy(Component* component);
    // Keeps a top-level node (and what hangs below it) through scene loads.
    void markSurvivesLoad(Node* node);
    // At once, for loaders discarding what they built; game code uses destroy().
    void destroyImmediately(Node* node) { if (node) destroyNow(node); }

    // Loop, in frame order (the engine drives these).
    void runPendingStarts();
    void runFixedStep();
    void runFrame();
    void runLateFrame();
    void runGui();
    void flushDestroyed();
    // Everything but the survivors goes; the physics world starts again.
    void clearForLoad();

    // Bulk loads defer awake/onEnable until the whole tree exists.
    void beginBulkCreate();
    void endBulkCreate();

    // Registration by nodes (internal).
    void componentAttached(Component& component);
    void componentLeaving(Component& component);
    void componentBecameLive(Component& component);
    void componentLeftLive(Component& component);

    std::size_t nodeCount() const;
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    template <class Hook>
    void forEachRunnable(Hook hook);
    void destroyNow(Node* node);
    void notifyDestroy(Node& node);
    void compactBehaviours();

    Engine* engine_;
    std::string name_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<Behaviour*> behaviours_;       // creation order; null entries are removed later
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Component>> deferredLive_;  // became live during a bulk create
    int bulkDepth_ = 0;
    bool behavioursDirty_ = false;
};

} // namespace tt
