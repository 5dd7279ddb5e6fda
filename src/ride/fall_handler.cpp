/*
 * Carries a crash from the first contact to the ragdoll, and passes checkpoint entries on to the
 * controller. A rider collider that touches something not on the harmless list calls
 * fallHandler::handleFalling(), which tells the controller, frees the bike parts and swaps the
 * rider for a ragdoll. isRagdollInstantiated is the shared guard that makes later calls do nothing
 * once the ragdoll exists.
 */
#include "ride/fall_handler.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"

namespace tt {

// Paths are relative to the pilot node: head, upper spine, left forearm and right forearm. They
// must match the bone names of the rider model, since a bone that is not found is skipped
// silently.
const char* const fallHandler::kCrashBones[4] = {
    "m11Bip/m11Bip Pelvis/m11Bip Spine/m11Bip Spine1/m11Bip Spine2/m11Bip Spine3/m11Bip Neck/m11Bip Head",
    "m11Bip/m11Bip Pelvis/m11Bip Spine/m11Bip Spine1/m11Bip Spine2",
    "m11Bip/m11Bip Pelvis/m11Bip Spine/m11Bip Spine1/m11Bip Spine2/m11Bip Spine3/m11Bip Neck/m11Bip L Clavicle/"
    "m11Bip L UpperArm/m11Bip L Forearm",
    "m11Bip/m11Bip Pelvis/m11Bip Spine/m11Bip Spine1/m11Bip Spine2/m11Bip Spine3/m11Bip Neck/m11Bip R Clavicle/"
    "m11Bip R UpperArm/m11Bip R Forearm",
};

void piloteCollisions::onTriggerEnter(Collider& other) {
    static const char* const kHarmless[] = {"checkpoint", "startLine", "finishLine", "bikeCollider", "wheel"};
    for (const char* tag : kHarmless)
        if (other.node().compareTag(tag)) return;
    // Several colliders of the rider can hit in one crash; the guard in handleFalling() drops the
    // calls that come after the ragdoll.
    if (killPilotScriptObject) killPilotScriptObject->handleFalling();
}

void fallHandler::describeFields(FieldVisitor& f) {
    f.field("freezedBikeElements", freezedBikeElements);
    f.field("ragdollPrefab", ragdollPrefab);
    f.field("pilot", pilot);
}

void fallHandler::handleFalling() {
    if (isRagdollInstantiated) return;
    // The controller is expected on the parent of this node; without it the physical side of the
    // crash still runs.
    Node* owner = node().parent();
    if (auto* controller = owner ? owner->get<bikeController>() : nullptr) controller->HandleFalling();
    // Has to precede KillPilot(), which sets the flag that would make this call return at once.
    UnfreezeBikeElements();
    KillPilot();
}

void fallHandler::UnfreezeBikeElements() {
    if (isRagdollInstantiated) return;
    for (auto& element : freezedBikeElements) {
        Node* part = element.get();
        if (!part) continue;
        RigidBody* body = part->get<RigidBody>();
        if (body) body->setConstraints(RigidBodyConstraints::None);
        // Other parts need no more than their constraints lifted; wheels also get a new collider.
        if (!part->compareTag("wheel")) continue;
        if (body) body->setCollisionDetection(CollisionDetection::Discrete);
        if (Collider* old = part->get<Collider>()) scene().destroy(old);
        // A wheel that lands on its side tumbles like a disc, not a ball.
        auto* hull = part->add<MeshCollider>();
        hull->setConvex(true);
    }
}

void fallHandler::KillPilot() {
    if (isRagdollInstantiated) return;
    Node* rider = pilot.get();
    if (!rider) return;
    for (const char* bone : kCrashBones)
        if (Node* b = rider->find(bone))
            if (Collider* c = b->get<Collider>()) c->setTrigger(false);
    scene().destroy(rider);
    if (!ragdollPrefab) return;
    Node* ragdoll = scene().instantiate(*ragdollPrefab.asset, rider->worldPose());
    if (!ragdoll) return;
    // The ragdoll is created with the rider's root pose only, so the bones are copied to let it
    // start in the posture of the crash.
    CopyTransformsRecurse(*rider, *ragdoll);
    isRagdollInstantiated = true;
    ragdoll->setParent(&node(), true);
}

// Sets a node before its children, because moving a parent would shift children already placed.
// Children are matched by name; one without a twin keeps its place relative to its parent, and its
// subtree is not visited.
void fallHandler::CopyTransformsRecurse(Node& _src, Node& _dst) {
    _dst.setWorldPosition(_src.worldPosition());
    _dst.setWorldRotation(_src.worldRotation());
    for (auto& child : _dst.children())
        if (Node* twin = _src.findChild(child->name())) CopyTransformsRecurse(*twin, *child);
}

void chekpoint::describeFields(FieldVisitor& f) {
    f.field("checkpointType", checkpointType);
    f.field("bikeControllerScriptObject", bikeControllerScriptObject);
}

void chekpoint::onTriggerEnter(Collider&) {
    if (Collider* own = node().get<Collider>()) own->setTrigger(false);
    // Sends the position of the volume, not of the bike. The stored int is cast unchecked, so it
    // must be 0, 1 or 2.
    if (bikeControllerScriptObject)
        bikeControllerScriptObject->HandleCheckpoint(node().worldPosition(), static_cast<CheckpointType>(checkpointType));
}

void piloteCollisions::describeFields(FieldVisitor& f) { f.field("killPilotScriptObject", killPilotScriptObject); }

} // namespace tt
