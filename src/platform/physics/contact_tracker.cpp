/*
 * Turns Bullet's contact points into enter, stay and exit events and calls the behaviours on both
 * sides. Gathering reduces all points to one touch per collider pair, then compares the sorted
 * list with that of the gathering before; delivery is a separate step that works on the finished
 * event lists. Touches hold raw collider states, so a collider must be forgotten before its state
 * goes away. Events hold references that can be tested, because a behaviour may destroy nodes,
 * bodies or colliders during delivery.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

namespace {

bool isTriggerPlacement(const ColliderState* c) {
    return c->placement == Placement::StaticTrigger || c->placement == Placement::BodyTrigger;
}

// Velocity of the collider's body at a point, as it was before the step.
btVector3 velocityAt(const ColliderState* c, const btVector3& point) {
    // Linear velocity plus spin crossed with the arm from the centre of mass. The values saved
    // before the step are used because the solver has already changed the current ones. Without a
    // body the collider counts as standing still.
    const BodyState* b = c->body;
    if (!b) return btVector3(0, 0, 0);
    return b->preLinear + b->preAngular.cross(point - b->preCenter);
}

template <class Kind>
Behaviour::ContactHook hookOf(Kind kind) {
    switch (kind) {
    case Kind::TriggerEnter: return Behaviour::kTriggerEnter;
    case Kind::TriggerExit: return Behaviour::kTriggerExit;
    case Kind::CollisionEnter: return Behaviour::kCollisionEnter;
    case Kind::CollisionStay: return Behaviour::kCollisionStay;
    case Kind::CollisionExit: return Behaviour::kCollisionExit;
    }
    return Behaviour::kCollisionStay;
}

// Orders pairs by the first serial, then the second: (2, 9) comes before (3, 1). Serials rather
// than addresses keep the order of events independent of where memory was allocated.
bool before(const ColliderState* x0, const ColliderState* y0, const ColliderState* x1, const ColliderState* y1) {
    return x0->serial != x1->serial ? x0->serial < x1->serial : y0->serial < y1->serial;
}

} // namespace

ContactTracker::ContactTracker() {
    // Room set aside up front, so that ordinary steps need not allocate; larger counts still grow
    // the lists.
    for (auto* list : {&raw_, &current_, &previous_}) list->reserve(256);
    for (auto* list : {&enters_, &stays_, &exits_}) list->reserve(128);
}

void ContactTracker::gather(btDispatcher& dispatcher) {
    raw_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The point's index goes along with the body because one Bullet object can carry
            // several colliders.
            ColliderState* c0 = colliderAt(manifold->getBody0(), point.m_index0);
            ColliderState* c1 = colliderAt(manifold->getBody1(), point.m_index1);
            // Points without a collider on both sides, or with the same one twice, make no pair.
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = isTriggerPlacement(c0) || isTriggerPlacement(c1);
            // Bullet also keeps points for shapes that are close but still apart. A trigger needs
            // a real overlap, a distance below 0, while solid pairs count as touching anywhere
            // below kTouchDistance.
            if (point.getDistance() >= (trigger ? 0.0f : kTouchDistance)) continue;
            // The lower serial becomes side a. Bullet may store the same pair either way round,
            // and a fixed order lets it match its earlier touch.
            addPoint(c0, c1, point, c0->serial > c1->serial);
        }
    }
    mergeCurrent();
    compare();
}

void ContactTracker::addPoint(ColliderState* c0, ColliderState* c1, const btManifoldPoint& p, bool flip) {
    Touch t;
    t.a = flip ? c1 : c0;
    t.b = flip ? c0 : c1;
    t.trigger = isTriggerPlacement(c0) || isTriggerPlacement(c1);
    t.distance = p.getDistance();
    // Halfway between the two surface points, so neither side is favoured and a swap changes
    // nothing.
    t.point = 0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB());
    // Bullet's normal points from body 1 to body 0.
    t.normal = flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    // Side b as seen from side a. Together with a normal that points towards a, this lets delivery
    // serve the other side by a change of sign.
    t.relative = velocityAt(t.b, t.point) - velocityAt(t.a, t.point);
    raw_.push_back(t);
}

void ContactTracker::mergeCurrent() {
    // One touch per pair: the deepest point stands for it.
    std::sort(raw_.begin(), raw_.end(), [](const Touch& x, const Touch& y) {
        // Pairs are grouped first, and overlap is a negative distance, so within a pair -0.03
        // sorts before -0.01 and the deepest point leads.
        if (x.a != y.a || x.b != y.b) return before(x.a, x.b, y.a, y.b);
        return x.distance < y.distance;
    });
    // Only the first touch of each group is kept. The result stays sorted by pair, which compare()
    // relies on.
    current_.clear();
    for (const Touch& t : raw_)
        if (current_.empty() || current_.back().a != t.a || current_.back().b != t.b) current_.push_back(t);
}

// Walks both sorted lists side by side. With (1,2), (1,4) now and (1,2), (1,3) before, it yields a
// stay for (1,2), an exit for (1,3) and an enter for (1,4).
void ContactTracker::compare() {
    enters_.clear();
    stays_.clear();
    exits_.clear();
    std::size_t i = 0, k = 0;
    while (i < current_.size() || k < previous_.size()) {
        // At most one of the two flags is true; when neither is, both lists stand at the same
        // pair. An exhausted list hands the turn to the other.
        const bool takeCurrent =
            k == previous_.size() ||
            (i < current_.size() && before(current_[i].a, current_[i].b, previous_[k].a, previous_[k].b));
        const bool takePrevious =
            i == current_.size() ||
            (k < previous_.size() && before(previous_[k].a, previous_[k].b, current_[i].a, current_[i].b));
        if (takeCurrent) {
            const Touch& t = current_[i++];
            pushEvent(enters_, t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, t);
        } else if (takePrevious) {
            // An exit is built from the earlier touch, so its point, normal and velocity are the
            // last ones known.
            const Touch& t = previous_[k++];
            pushEvent(exits_, t.trigger ? Kind::TriggerExit : Kind::CollisionExit, t);
        } else {
            const Touch& t = current_[i++];
            ++k;
            // Triggers report only entering and leaving; a lasting overlap makes no event.
            if (!t.trigger) pushEvent(stays_, Kind::CollisionStay, t);
        }
    }
    // The swap makes this list the next comparison's past and reuses the storage of both.
    previous_.swap(current_);
}

// Copies everything into the event and replaces state pointers by references, so that delivery
// does not depend on the states still existing.
void ContactTracker::pushEvent(std::vector<Event>& list, Kind kind, const Touch& t) {
    list.emplace_back();
    Event& e = list.back();
    e.kind = kind;
    e.a = t.a->ref;
    e.b = t.b->ref;
    e.bodyA = t.a->body ? t.a->body->ref : Ref<RigidBody>();
    e.bodyB = t.b->body ? t.b->body->ref : Ref<RigidBody>();
    e.point = toVec3(t.point);
    e.normal = toVec3(t.normal);
    e.relative = toVec3(t.relative);
}

// Drops each touch that names the collider, so the next comparison does not follow a dead pointer.
// As its pairs vanish from the past as well, no exit is reported for them. Events already queued
// stay and are checked on delivery.
void ContactTracker::forget(const ColliderState* c) {
    for (auto* list : {&previous_, &current_})
        list->erase(std::remove_if(list->begin(), list->end(), [c](const Touch& t) { return t.a == c || t.b == c; }),
                    list->end());
}

void ContactTracker::clear() {
    raw_.clear();
    current_.clear();
    previous_.clear();
    enters_.clear();
    stays_.clear();
    exits_.clear();
}

void ContactTracker::deliver() {
    // A collision that ends while another goes on leaves the last word to the ending one.
    for (auto* list : {&enters_, &stays_, &exits_})
        for (const Event& e : *list) deliverEvent(e);
}

void ContactTracker::deliverEvent(const Event& e) {
    deliverSide(e, true);
    deliverSide(e, false);
}

void ContactTracker::deliverSide(const Event& e, bool sideA) {
    Collider* self = (sideA ? e.a : e.b).get();
    // Both colliders must still exist; an event that lost either side is skipped.
    if (!self || !(sideA ? e.b : e.a)) return;
    Node& first = self->node();
    // The body is looked up after this call, since a behaviour run here may destroy it.
    callNode(first, e, sideA);
    // The body's node hears of its colliders' contacts too, once.
    RigidBody* body = (sideA ? e.bodyA : e.bodyB).get();
    if (body && &body->node() != &first) callNode(body->node(), e, sideA);
}

void ContactTracker::callNode(Node& node, const Event& e, bool sideA) {
    const Behaviour::ContactHook hook = hookOf(e.kind);
    const auto& behaviours = node.behaviours();
    // Most nodes in a contact have no behaviour that hears its kind (course pieces have none at all).
    if (std::none_of(behaviours.begin(), behaviours.end(), [hook](const Behaviour* b) { return b->hears(hook); }))
        return;
    // Notices when a behaviour destroys the node it sits on. The loop tests this before it touches
    // the behaviour list again.
    const Ref<Node> alive(&node);
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const float sign = sideA ? 1.0f : -1.0f;
    // The count is fixed at the start, so behaviours appended by a callback do not hear this
    // event. The second bound in the loop covers a list that has become shorter.
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count && alive && i < behaviours.size(); ++i) {
        Behaviour* behaviour = behaviours[i];
        if (!behaviour->hears(hook)) continue;
        Collider* other = otherRef.get();
        // Checked again for each behaviour, as the one before may have destroyed either collider.
        if (!other || !selfRef) return;
        if (!behaviour->isActiveAndEnabled()) continue;
        switch (e.kind) {
        case Kind::TriggerEnter: behaviour->onTriggerEnter(*other); break;
        case Kind::TriggerExit: behaviour->onTriggerExit(*other); break;
        // The three collision kinds share one report. Normal and velocity are stored as side a
        // sees them, so side b gets both negated: a normal of (0, 1, 0) for a is (0, -1, 0) for b.
        default: {
            Collision c;
            c.collider = other;
            c.node = &other->node();
            // Looked up only now, so a body that has been destroyed since shows as null.
            c.body = (sideA ? e.bodyB : e.bodyA).get();
            c.tag = other->node().tag();
            c.point = e.point;
            c.normal = e.normal * sign;
            c.relativeVelocity = e.relative * sign;
            if (e.kind == Kind::CollisionEnter) behaviour->onCollisionEnter(c);
            else if (e.kind == Kind::CollisionStay) behaviour->onCollisionStay(c);
            else behaviour->onCollisionExit(c);
        }
        }
    }
}

} // namespace tt::physics_detail
