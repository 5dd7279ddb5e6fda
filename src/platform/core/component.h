#pragma once
#include <string>

#include "platform/core/ref.h"

namespace tt {

class Node;
class Scene;
class Engine;
class FieldVisitor;
class HandlerTable;

// Anything attached to a node. Engine components (bodies, colliders, sources, widgets) and
// game behaviours share this base, its scene fields and its lifecycle.
class Component : public Lifetime {
public:
    virtual ~Component() = default;

    Node& node() const { return *node_; }
    Scene& scene() const;
    Engine& engine() const;

    // The registered type name, as scene files write it.
    virtual const char* typeName() const = 0;
    // Scene fields: called with a loader that sets them, or a writer that reports them.
    virtual void describeFields(FieldVisitor&) {}
    // Public handlers that buttons of the scenes may call by name.
    virtual void describeHandlers(HandlerTable&) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on a live node.
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the scene. awake: once, when first live after creation (fields are
    // set, every object of the same load exists). onEnable/onDisable: becoming active and
    // enabled, or ceasing to. onDestroy: just before deletion at the end of the frame.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class SceneGraphAccess;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
};

} // namespace tt
