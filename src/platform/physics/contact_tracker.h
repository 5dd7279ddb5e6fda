#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {
class Collider;
class RigidBody;
class Node;
}

namespace tt::physics_detail {

struct ColliderState;

// Compares the touching pairs of each step with those of the step before and turns the
// difference into enter / stay / exit notifications. Pairs are kept sorted by the colliders'
// creation numbers, so the order of delivery never depends on memory addresses.
class ContactTracker {
public:
    ContactTracker();

    // Touching: solid contacts closer than this, trigger contacts that overlap.
    static constexpr btScalar kTouchDistance = 0.01f;

    void gather(btDispatcher& dispatcher);
    // Collected first, delivered after: callbacks may destroy, re-shape and add colliders.
    void deliver();
    // A collider that leaves the world, or changes between trigger and solid, ends its pairs
    // without notifications.
    void forget(const ColliderState* collider);
    void clear();

private:
    struct Touch {
        ColliderState* a = nullptr;  // lower creation number
        ColliderState* b = nullptr;
        bool trigger = false;
        btScalar distance = 0;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};    // from b towards a
        btVector3 relative{0, 0, 0};  // b's velocity minus a's at the point
    };
    enum class Kind : unsigned char { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
    struct Event {
        Kind kind = Kind::CollisionStay;
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
        Vec3 point{0.0f}, normal{0.0f}, relative{0.0f};
    };

    void addPoint(ColliderState* c0, ColliderState* c1, const btManifoldPoint& p, bool flip);
    void mergeCurrent();
    void compare();
    void pushEvent(std::vector<Event>& list, Kind kind, const Touch& t);
    void deliverEvent(const Event& e);
    void deliverSide(const Event& e, bool sideA);
    void callNode(Node& node, const Event& e, bool sideA);

    std::vector<Touch> raw_;
    std::vector<Touch> current_;
    std::vector<Touch> previous_;
    std::vector<Event> enters_, stays_, exits_;
};

} // namespace tt::physics_detail
