/*
 * Prints how the engine stores a convex cylinder on a body with continuous detection, after one
 * step; it asserts nothing.
 */
#include "physics_fixture.h"
#include "platform/physics/world_impl.h"
namespace tt::physics_test {
TEST_F(PhysicsFixture, DebugMesh) {
    Node* n = node("w", Vec3(0,0,0));
    RigidBody* b = body(n, 2.0f);
    auto* m = n->add<MeshCollider>();
    m->setMesh(cylinderMesh(0.35f, 0.1f, 24, 0));
    m->setConvex(true);
    b->setCollisionDetection(CollisionDetection::Continuous);
    step();
    auto* s = b->state();
    auto t = s->compound->getChildTransform(0);
    printf("direct %d children %zu origin %g %g %g\n", s->direct, s->children.size(), t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z());
    // One row of the child's rotation per line; the identity means the shape is not turned within
    // the compound.
    for (int r=0;r<3;++r) printf("%g %g %g\n", t.getBasis()[r][0], t.getBasis()[r][1], t.getBasis()[r][2]);
    // Bullet skips the continuous sweep while the motion threshold is 0.
    printf("inertia %g %g %g ccd %g %g\n", s->localInertia.x(), s->localInertia.y(), s->localInertia.z(), s->rb->getCcdMotionThreshold(), s->rb->getCcdSweptSphereRadius());
    auto c = s->children[0]->built.centroid; printf("centroid %g %g %g\n", c.x(), c.y(), c.z());
}
}
