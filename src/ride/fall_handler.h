#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/scene_file.h"
#include "platform/core/type_registry.h"

namespace tt {

class fallHandler;
class bikeController;

// On the rider's contact colliders: anything but the course markers and the bike itself is a crash.
class piloteCollisions : public Behaviour {
    TT_COMPONENT(piloteCollisions)
public:
    Ref<fallHandler> killPilotScriptObject;
    void describeFields(FieldVisitor& f) override;
    void onTriggerEnter(Collider& other) override;
};

// The physical side of a crash: the bike parts are released and the rider becomes a ragdoll.
class fallHandler : public Behaviour {
    TT_COMPONENT(fallHandler)
public:
    std::vector<Ref<Node>> freezedBikeElements;
    AssetRef<TemplateAsset> ragdollPrefab;
    Ref<Node> pilot;
    bool isRagdollInstantiated = false;

    void describeFields(FieldVisitor& f) override;
    void handleFalling();

    // The four bones whose colliders turn solid at a crash, below the pilot.
    static const char* const kCrashBones[4];

private:
    void UnfreezeBikeElements();
    void KillPilot();
    static void CopyTransformsRecurse(Node& _src, Node& _dst);
};

// A start line, checkpoint or finish volume. It turns solid at its first entry.
class chekpoint : public Behaviour {
    TT_COMPONENT(chekpoint)
public:
    int checkpointType = 2;  // CheckpointType
    Ref<bikeController> bikeControllerScriptObject;
    void describeFields(FieldVisitor& f) override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace tt
