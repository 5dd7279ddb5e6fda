/*
 * Builds an engine per test, lays out small scenes in code and advances the physics world alone in
 * fixed steps. The helpers build on one another: a dynamic shape places a node, gives it a body,
 * then adds its collider, while a static box gets no body. Tests then step and read the outcome
 * from node poses, from the log history, or from a listener that records contacts. Stepping does
 * not call endFrame, so a test that destroys nodes has to do that itself.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll_joint.h"
#include "platform/physics/rigid_body.h"

namespace tt::physics_test {

// Seconds per step, so 50 steps simulate one second.
constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265358979f;
// Enters the tests' expected values and is not passed to the world here, so it has to agree with
// the gravity the world applies.
constexpr float kGravity = 9.81f;

inline float radians(float degrees) { return degrees * kPi / 180.0f; }

// Writes down every notification its node hears, as "kind:other-node-name".
class ContactLog : public Behaviour {
    TT_COMPONENT(ContactLog)
public:
    std::vector<std::string> heard;
    // Filled by collision events and not by triggers, so its indexes can differ from those in
    // heard.
    std::vector<Collision> collisions;
    std::function<void(const std::string& kind, Collider& other)> onEvent;

    void onTriggerEnter(Collider& other) override { note("triggerEnter", other); }
    void onTriggerExit(Collider& other) override { note("triggerExit", other); }
    void onCollisionEnter(const Collision& c) override { noteCollision("enter", c); }
    void onCollisionStay(const Collision& c) override { noteCollision("stay", c); }
    void onCollisionExit(const Collision& c) override { noteCollision("exit", c); }

    int count(const std::string& entry) const {
        int n = 0;
        // Adds one per exact match, so "enter:ground" does not count "triggerEnter:ground".
        for (auto& h : heard) n += h == entry;
        return n;
    }
    void clear() {
        heard.clear();
        collisions.clear();
    }

private:
    void note(const std::string& kind, Collider& other) {
        heard.push_back(kind + ":" + other.node().name());
        // Runs after the entry is stored, so a callback finds its own event in heard. The check
        // matters because calling an empty std::function throws.
        if (onEvent) onEvent(kind, other);
    }
    void noteCollision(const std::string& kind, const Collision& c) {
        // Stored before note runs, so that onEvent can already read this collision from the back
        // of the list.
        collisions.push_back(c);
        note(kind, *c.collider);
    }
};

// Builds small scenes in code and steps them, without the rest of the loop.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : engine(EngineConfig{}) {
        registerPhysicsTypes(engine.types());
        engine.log().setQuiet(true);
    }

    Scene& scene() { return engine.scene(); }
    PhysicsWorld& world() { return engine.scene().physics(); }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) world().step(kStep);
    }
    // What the end of a frame does: deferred destruction, then the world's own removals.
    void endFrame() { scene().flushDestroyed(); }

    Node* node(const std::string& name, Vec3 position, Node* parent = nullptr) {
        Node* n = scene().createNode(name, parent);
        // Set after parenting and in world space: a child asked for at (3, 5, 0) lands there
        // wherever its parent is.
        n->setWorldPosition(position);
        return n;
    }

    // A static box, optionally tilted about x by `tiltDegrees`.
    Node* staticBox(const std::string& name, Vec3 position, Vec3 size, float tiltDegrees = 0.0f) {
        Node* n = node(name, position);
        // The node has no parent, so this local tilt is its world tilt too.
        n->setLocalEulerAngles(Vec3(tiltDegrees, 0.0f, 0.0f));
        n->add<BoxCollider>()->setSize(size);
        return n;
    }

    // The slab is 1 m thick and centred half a metre under its surface: with top = 0 it fills y
    // from -1 to 0.
    Node* ground(float top = 0.0f) { return staticBox("ground", Vec3(0, top - 0.5f, 0), Vec3(100, 1, 100)); }

    // A node with a body; the body joins the world before its colliders, as a script would add them.
    RigidBody* body(Node* n, float mass) {
        auto* b = n->add<RigidBody>();
        b->setMass(mass);
        // The hand-worked results, such as the pendulum period, have no term for angular drag.
        b->setAngularDrag(0.0f);
        return b;
    }

    RigidBody* dynamicBox(const std::string& name, Vec3 position, Vec3 size, float mass) {
        Node* n = node(name, position);
        RigidBody* b = body(n, mass);
        n->add<BoxCollider>()->setSize(size);
        return b;
    }

    RigidBody* dynamicSphere(const std::string& name, Vec3 position, float radius, float mass) {
        Node* n = node(name, position);
        RigidBody* b = body(n, mass);
        n->add<SphereCollider>()->setRadius(radius);
        return b;
    }

    static PhysicMaterial friction(float staticFriction, float dynamicFriction, PhysicMaterialCombine mode) {
        PhysicMaterial m;
        m.staticFriction = staticFriction;
        m.dynamicFriction = dynamicFriction;
        m.frictionCombine = mode;
        return m;
    }

    const std::vector<std::string>& logLines() { return engine.log().history(); }

    Engine engine;
};

} // namespace tt::physics_test
