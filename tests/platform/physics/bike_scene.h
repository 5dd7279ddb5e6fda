/*
 * Assembles a track of tilted boxes, a bike of three bodies and a limp figure from scene nodes.
 * The builders hand back plain pointers to components that sit on nodes of the scene, so Bike and
 * Ragdoll own nothing. After building, drive sets the motors and the centre of mass from the step
 * number alone, with no clock or random source, so the same sequence of steps gives the same
 * commands.
 */
#pragma once
// A trials bike on a bumpy track, built through the engine's components: shared by the
// determinism test and the physics benchmark.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll_joint.h"
#include "platform/physics/rigid_body.h"

namespace tt::bike_scene {

constexpr int kTrackBoxes = 300;
constexpr float kBoxLength = 2.0f;
constexpr float kWheelRadius = 0.35f;

// Height of the track where box i starts: rolling bumps, the same in every run.
inline float trackHeight(int i) { return 0.25f * std::sin(0.21f * i) + 0.1f * std::sin(0.9f * i); }

// Boxes tilted to join end to end, so that the surface has kinks but no steps.
inline void buildTrack(Scene& scene) {
    Node* track = scene.createNode("track");
    for (int i = 0; i < kTrackBoxes; ++i) {
        const float from = trackHeight(i), to = trackHeight(i + 1);
        // Negative because a positive turn about x lowers the +z end. A rise of 0.2 over 2 units
        // gives about -0.1 radians, or -5.7 degrees.
        const float tilt = -std::atan((to - from) / kBoxLength);
        // Box 0 is centred at z = -9 and the last at 589, so the track runs from -10 to 590 and
        // the origin has ground behind it.
        const float z = (i - 5 + 0.5f) * kBoxLength;
        Node* box = scene.createNode("box" + std::to_string(i), track);
        // The centre is moved half the box's thickness down along its tilted normal, which puts
        // the middle of the top face at the mean of the two heights.
        box->setLocalPosition(Vec3(0, 0.5f * (from + to) - 0.5f * std::cos(tilt), z - 0.5f * std::sin(tilt)));
        box->setLocalEulerAngles(Vec3(tilt * 180.0f / 3.14159265f, 0, 0));
        // A tilted box must be longer than the 2 units it spans. Neighbouring heights differ by at
        // most about 0.14, which needs about 2.005; the 2.02 given here closes the joints with a
        // small overlap.
        box->add<BoxCollider>()->setSize(Vec3(4, 1, kBoxLength * 1.01f));
    }
}

struct Bike {
    Node* container = nullptr;
    RigidBody* frame = nullptr;
    RigidBody* rear = nullptr;
    RigidBody* front = nullptr;
    HingeJoint* rearAxle = nullptr;
    HingeJoint* frontAxle = nullptr;
};

// Adds a wheel body on its own node, hinged to the frame about x, and returns the hinge through
// axle so that drive can reach its motor.
inline RigidBody* addWheel(Node* container, RigidBody* frame, const char* name, float z, HingeJoint*& axle) {
    Node* n = container->scene().createNode(name, container);
    n->setLocalPosition(Vec3(0, -0.35f, z));
    auto* body = n->add<RigidBody>();
    body->setMass(8.0f);
    // Leaves the wheel free to move in y and z and to spin about x, the axis of its hinge.
    body->setConstraints(RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY |
                         RigidBodyConstraints::FreezeRotationZ);
    body->setCollisionDetection(CollisionDetection::Continuous);
    auto* tyre = n->add<SphereCollider>();
    tyre->setRadius(kWheelRadius);
    tyre->setMaterial(PhysicMaterial{0.9f, 0.8f, 0.0f});
    axle = n->add<HingeJoint>();
    axle->setAxis(Vec3(1, 0, 0));
    axle->setConnectedBody(frame);
    axle->setUseMotor(true);
    return body;
}

// Frame and two wheels on motorised hinges, riding in the y-z plane.
inline Bike buildBike(Scene& scene, Vec3 position, Node* parent = nullptr) {
    Bike bike;
    bike.container = scene.createNode("container", parent);
    bike.container->setWorldPosition(position);
    bike.frame = bike.container->add<RigidBody>();
    bike.frame->setMass(60.0f);
    bike.frame->setConstraints(RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY |
                               RigidBodyConstraints::FreezeRotationZ);
    bike.container->add<BoxCollider>()->setSize(Vec3(0.3f, 0.3f, 1.2f));
    bike.rear = addWheel(bike.container, bike.frame, "rear", -0.6f, bike.rearAxle);
    bike.front = addWheel(bike.container, bike.frame, "front", 0.6f, bike.frontAxle);
    return bike;
}

// Throttle, brake and lean by step number, as a rider might script them.
inline void drive(Bike& bike, int step) {
    // The throttle pattern repeats every 1000 steps: step 1850 is phase 850 and falls in the range
    // where both wheels get the same motor.
    const int phase = step % 1000;
    JointMotor rear{1045.0f, 21.45f, false};
    JointMotor front{0.0f, 0.0f, false};
    if (phase >= 300 && phase < 800) rear = JointMotor{1680.0f, 16.4f, false};
    if (phase >= 800 && phase < 900) rear = front = JointMotor{0.0f, 1000000.0f, false};
    if (phase >= 900) rear = JointMotor{0.0f, 0.0f, false};
    // Both motors are set on every call, so the result does not depend on which step was driven
    // before.
    bike.rearAxle->setMotor(rear);
    bike.frontAxle->setMotor(front);
    // Swings between 0 and 1, starting at 0.5, with a period of about 483 steps. It uses step, not
    // phase, so it runs on smoothly when the throttle pattern starts over.
    const float lean = 0.5f + 0.5f * std::sin(step * 0.013f);
    // Over the full lean the centre of mass moves from -0.39 to -0.11 in y and from -0.2 to 0.4 in
    // z.
    bike.frame->setCenterOfMass(Vec3(0, -0.25f + 0.28f * (lean - 0.5f), 0.1f + 0.6f * (lean - 0.5f)));
}

// A limp rider of 15 bodies: capsules on cone-twist joints below a pelvis.
struct Ragdoll {
    Node* root = nullptr;
    // In order of creation, pelvis first: three for the trunk and head, then six for each side.
    // The root node carries no body.
    std::vector<RigidBody*> bodies;
};

// The turn that takes +y onto `to`.
inline Quat turnFromUp(Vec3 to) {
    const Vec3 up(0, 1, 0);
    to = glm::normalize(to);
    const float d = glm::dot(up, to);
    // Straight down, the cross product vanishes and 1 + d is near 0, leaving nothing to normalize.
    // A half turn about z is used instead; thighs and shins take this path.
    if (d < -0.9999f) return Quat(0, 0, 0, 1);
    const Vec3 axis = glm::cross(up, to);
    // Normalizing (1 + d, cross) gives the half-angle quaternion without trigonometry. For +z, d
    // is 0 and the cross product is +x, so the result is a quarter turn about x.
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

inline RigidBody* addBone(Ragdoll& doll, Node* parentNode, RigidBody* parentBody, const std::string& name, Vec3 at,
                          Vec3 along, float length, float radius) {
    Node* n = parentNode->scene().createNode(name, parentNode);
    // Placed in world space because the parent bone may be turned; a local offset would turn with
    // it.
    n->setWorldPosition(at);
    n->setWorldRotation(turnFromUp(along));
    auto* body = n->add<RigidBody>();
    body->setMass(3.0f);
    auto* c = n->add<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(length);
    c->setDirection(1);
    // Moves the capsule up by half its length, so the node's origin, where the bone is placed, is
    // its near end and not its middle.
    c->setCenter(Vec3(0, 0.5f * length, 0));
    // The pelvis passes null and gets no joint, being the bone the others hang from.
    if (parentBody) {
        auto* j = n->add<RagdollJoint>();
        j->setConnectedBody(parentBody);
        j->setAxis(Vec3(0, 1, 0));
        j->setSwingAxis(Vec3(1, 0, 0));
        j->setTwistLimits(-20.0f, 20.0f);
        j->setSwingLimits(45.0f, 30.0f);
    }
    doll.bodies.push_back(body);
    return body;
}

inline Ragdoll buildRagdoll(Scene& scene, Vec3 at) {
    Ragdoll doll;
    doll.root = scene.createNode("ragdoll");
    RigidBody* pelvis = addBone(doll, doll.root, nullptr, "pelvis", at, Vec3(0, 1, 0), 0.25f, 0.12f);
    Node* p = &pelvis->node();
    RigidBody* chest = addBone(doll, p, pelvis, "chest", at + Vec3(0, 0.27f, 0), Vec3(0, 1, 0), 0.45f, 0.12f);
    addBone(doll, &chest->node(), chest, "head", at + Vec3(0, 0.78f, 0), Vec3(0, 1, 0), 0.2f, 0.1f);
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        RigidBody* upperArm = addBone(doll, &chest->node(), chest, s + "UpperArm", at + Vec3(0.2f * side, 0.7f, 0),
                                      Vec3(side, -0.2f, 0), 0.28f, 0.05f);
        // Starts about where the upper arm ends: 0.2 plus 0.28 along the slanted direction is 0.47
        // sideways, and 0.7 drops to 0.65.
        RigidBody* forearm = addBone(doll, &upperArm->node(), upperArm, s + "Forearm",
                                     at + Vec3(0.47f * side, 0.65f, 0), Vec3(side, -0.2f, 0), 0.26f, 0.05f);
        addBone(doll, &forearm->node(), forearm, s + "Hand", at + Vec3(0.72f * side, 0.6f, 0), Vec3(side, -0.2f, 0),
                0.1f, 0.04f);
        RigidBody* thigh = addBone(doll, p, pelvis, s + "Thigh", at + Vec3(0.1f * side, -0.02f, 0), Vec3(0, -1, 0),
                                   0.42f, 0.07f);
        RigidBody* shin = addBone(doll, &thigh->node(), thigh, s + "Shin", at + Vec3(0.1f * side, -0.46f, 0),
                                  Vec3(0, -1, 0), 0.4f, 0.06f);
        addBone(doll, &shin->node(), shin, s + "Foot", at + Vec3(0.1f * side, -0.88f, 0), Vec3(0, -0.3f, 1), 0.16f,
                0.05f);
    }
    return doll;
}

} // namespace tt::bike_scene
