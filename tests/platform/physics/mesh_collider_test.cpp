#include "physics_fixture.h"

#include "platform/physics/collision_mesh.h"
#include "platform/physics/mesh_source.h"

namespace tt::physics_test {
namespace {

// Stands in for the render side's mesh component.
class TestMesh : public Component, public MeshSource {
    TT_COMPONENT(TestMesh)
public:
    CollisionMeshData mesh;
    const std::vector<Vec3>& meshVertices() const override { return mesh.vertices; }
    const std::vector<std::uint32_t>& meshIndices() const override { return mesh.indices; }
};

class MeshColliderTest : public PhysicsFixture {
protected:
    static constexpr float kRadius = 0.35f;
    static constexpr int kSegments = 32;

    // A wheel-like cylinder along x, its mesh from a component on its node.
    RigidBody* cylinderOnMeshSource(Vec3 position, int segments = kSegments) {
        Node* n = node("drum", position);
        RigidBody* b = body(n, 4.0f);
        n->add<TestMesh>()->mesh = cylinderMesh(kRadius, 0.3f, segments, 0);
        n->add<MeshCollider>()->setConvex(true);
        return b;
    }
};

TEST_F(MeshColliderTest, ConvexCylinderFromAMeshRestsOnItsRim) {
    ground();
    RigidBody* drum = cylinderOnMeshSource(Vec3(0, 1, 0));
    step(100);
    // On a flat of the 32-sided rim the centre is r cos(π/32) up; on a corner, r.
    const float y = drum->node().worldPosition().y;
    EXPECT_GE(y, kRadius * std::cos(kPi / kSegments) - 0.003f);
    EXPECT_LE(y, kRadius + 0.003f);
    EXPECT_EQ(drum->node().get<MeshCollider>()->attachedRigidBody(), drum);
}

TEST_F(MeshColliderTest, ConvexCylinderRollsDownASlopeAtTwoThirdsOfTheSlidingRate) {
    const float slope = 10.0f;
    Node* ramp = staticBox("ramp", Vec3(0, 0, 0), Vec3(4, 0.2f, 20), slope);
    ramp->get<BoxCollider>()->setMaterial(friction(1.0f, 1.0f, PhysicMaterialCombine::Average));
    const Quat tilt = quatFromEulerDegrees(Vec3(slope, 0, 0));
    // Many sides, so that the knocks of rolling over the corners stay small.
    RigidBody* drum = cylinderOnMeshSource(tilt * Vec3(0, 0.1f + kRadius + 0.002f, -5.0f), 96);
    drum->node().get<MeshCollider>()->setMaterial(friction(1.0f, 1.0f, PhysicMaterialCombine::Average));
    step(10);
    const Vec3 from = drum->node().worldPosition();
    const float v0 = glm::length(drum->velocity());
    step(50);
    // Solid cylinder: a = g sin θ / (1 + I / m r²) with I = m r² / 2.
    const float a = kGravity * std::sin(radians(slope)) / 1.5f;
    const float expected = v0 * 1.0f + 0.5f * a;
    EXPECT_NEAR(glm::distance(drum->node().worldPosition(), from), expected, 0.05f * expected);
}

TEST_F(MeshColliderTest, RecipeFieldsMakeConvexBodiesAndStaticTriangleGround) {
    Node* floor = node("floor", Vec3(0, -0.5f, 0));
    auto* triangles = floor->add<MeshCollider>();
    MeshRecipe slab;
    slab.kind = "box";
    slab.size = Vec3(10, 1, 10);
    triangles->setRecipe(slab);
    Node* crate = node("crate", Vec3(0, 1, 0));
    RigidBody* b = body(crate, 1.0f);
    auto* hull = crate->add<MeshCollider>();
    MeshRecipe cube;
    cube.kind = "box";
    cube.size = Vec3(0.5f, 0.5f, 0.5f);
    hull->setRecipe(cube);
    hull->setConvex(true);
    step(100);
    EXPECT_NEAR(crate->worldPosition().y, 0.25f, 0.01f);
    EXPECT_EQ(triangles->attachedRigidBody(), nullptr);
    EXPECT_EQ(hull->attachedRigidBody(), b);
}

TEST_F(MeshColliderTest, MeshColliderWithoutAMeshIsLeftOutAndSaysWhy) {
    ground();
    Node* n = node("nothing", Vec3(0, 1, 0));
    RigidBody* b = body(n, 1.0f);
    n->add<MeshCollider>()->setConvex(true);
    step(40);
    bool said = false;
    for (auto& line : logLines()) said |= line.find("'nothing'") != std::string::npos && line.find("mesh") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_LT(b->node().worldPosition().y, 0.0f);  // nothing to stand on
}

} // namespace
} // namespace tt::physics_test
