/*
 * Checks how combineMeshes joins mesh instances into one mesh, and how Mesh::subMeshForSlot picks
 * a sub-mesh for a material slot. Two helpers build the inputs: a triangle with every attribute
 * and a quad with positions alone. Mixing them shows how indices are shifted and how absent
 * attributes are padded. An instance is a mesh, a sub-mesh number and a matrix, and its place in
 * the list decides where its vertices land in the result.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_combine.h"

namespace tt {
namespace {

// One triangle in the xz plane facing up, with every attribute.
std::shared_ptr<Mesh> fullTriangle() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m->normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    // The w of -1 is the handedness, chosen so that a result which reset it to 1 would be noticed.
    m->tangents = {{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}};
    m->uv0 = {{0, 0}, {1, 0}, {0, 1}};
    m->uv1 = {{0.5f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.6f}};
    m->colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    m->subMeshes = {{0, 1, 2}};
    return m;
}

// Two sub-meshes over four bare vertices: positions only.
std::shared_ptr<Mesh> bareQuad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The two triangles share the corners 0 and 2, so choosing sub-mesh 1 leaves vertex 1 unused
    // by any index.
    m->subMeshes = {{0, 1, 2}, {0, 2, 3}};
    return m;
}

TEST(MeshCombine, ConcatenatesInInstanceOrderWithRaisedIndices) {
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    // Sub-mesh 1 is chosen for the quad, so its indices must come from {0, 2, 3} and not from the
    // first list.
    auto result = combineMeshes({{fullTriangle(), 0, Mat4(1.0f)}, {bareQuad(), 1, moved}, {fullTriangle(), 0, moved}});

    EXPECT_EQ(result->name, "Combined Mesh");
    ASSERT_EQ(result->subMeshCount(), 1);
    // 3 + 4 + 3 vertices: the quad brings all four, including the one its chosen sub-mesh does not
    // use. That is why its indices {0, 2, 3} become 3, 5, 6 and the last triangle starts at 7.
    EXPECT_EQ(result->vertexCount(), 10u);
    // The quad's chosen sub-mesh only, shifted past the triangle; then the second triangle.
    EXPECT_EQ(result->subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(result->positions[4], Vec3(11, 0, 0));  // moved as a point
    EXPECT_EQ(result->positions[9], Vec3(10, 0, 1));
    EXPECT_TRUE(result->validate().empty()) << result->validate();
}

// For a scale of (2, 1, 1) the inverse transpose is a scale of (0.5, 1, 1), so x shrinks in
// normals and tangents while it grows in positions.
TEST(MeshCombine, NormalsAndTangentsFollowTheInverseTransposeAndNormalsStayUnit) {
    auto tilted = std::make_shared<Mesh>(*fullTriangle());
    // All three normals are replaced, keeping one entry per position.
    tilted->normals.assign(3, glm::normalize(Vec3(1, 1, 0)));
    const Mat4 squash = glm::scale(Mat4(1.0f), Vec3(2, 1, 1));
    auto result = combineMeshes({{tilted, 0, squash}});

    // Stretching x by 2 leans a 45-degree normal towards y: (1/2, 1, 0), normalised.
    const Vec3 expected = glm::normalize(Vec3(0.5f, 1.0f, 0.0f));
    for (const Vec3& n : result->normals) {
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_NEAR(n.x, expected.x, 1e-5f);
        EXPECT_NEAR(n.y, expected.y, 1e-5f);
    }
    EXPECT_NEAR(result->tangents[0].x, 0.5f, 1e-6f);  // the same inverse transpose, not renormalised
    EXPECT_EQ(result->tangents[0].w, -1.0f);          // handedness kept
    EXPECT_EQ(result->uv0, tilted->uv0);
    EXPECT_EQ(result->colours, tilted->colours);
}

// The bare quad comes first on purpose: its four vertices need zeros even though the attributes
// first turn up in the second mesh.
TEST(MeshCombine, AMeshWithoutAnAttributeGivesZerosWhereAnotherHasIt) {
    auto result = combineMeshes({{bareQuad(), 0, Mat4(1.0f)}, {fullTriangle(), 0, Mat4(1.0f)}});

    ASSERT_EQ(result->vertexCount(), 7u);
    // These stop the test before the loops index the arrays.
    ASSERT_EQ(result->normals.size(), 7u);
    ASSERT_EQ(result->colours.size(), 7u);
    ASSERT_EQ(result->uv1.size(), 7u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result->normals[i], Vec3(0.0f));
        EXPECT_EQ(result->colours[i], Vec4(0.0f));
        EXPECT_EQ(result->uv1[i], Vec2(0.0f));
        EXPECT_EQ(result->tangents[i], Vec4(0.0f));
    }
    // The triangle starts at vertex 4, after the quad's four, so index 6 is its third corner.
    EXPECT_EQ(result->colours[4], Vec4(1, 0, 0, 1));
    EXPECT_EQ(result->uv1[6], Vec2(0.5f, 0.6f));
}

TEST(MeshCombine, InstancesWithoutAMeshAreSkipped) {
    // An instance without a mesh adds no vertices, so the quad after it keeps its indices 0, 1, 2
    // unshifted.
    auto result = combineMeshes({{nullptr, 0, Mat4(1.0f)}, {bareQuad(), 0, Mat4(1.0f)}, {nullptr, 2, Mat4(1.0f)}});
    EXPECT_EQ(result->vertexCount(), 4u);
    EXPECT_EQ(result->subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2}));
    // Zeros fill in for a missing attribute when some instance has it; here none does, so the
    // array stays empty.
    EXPECT_TRUE(result->normals.empty());

    // An empty list still gives a named mesh with one empty sub-mesh, not a null pointer.
    auto nothing = combineMeshes({});
    EXPECT_EQ(nothing->name, "Combined Mesh");
    EXPECT_EQ(nothing->vertexCount(), 0u);
    ASSERT_EQ(nothing->subMeshCount(), 1);
    EXPECT_TRUE(nothing->subMeshes[0].empty());
}

// The slot is held to the last sub-mesh: with 3 sub-meshes slot 5 draws 2, and with 1 sub-mesh
// slots 1 and 2 both draw 0.
TEST(MeshCombine, MaterialSlotsPastTheLastSubMeshReuseIt) {
    struct Case {
        int subMeshes;
        int slot;
        int drawn;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {3, 0, 0}, {3, 2, 2}, {3, 5, 2}, {2, 1, 1}};
    for (const Case& c : cases) {
        Mesh m;
        // Empty index lists are enough, as the case varies just the number of sub-meshes and the
        // slot.
        m.subMeshes.resize(static_cast<std::size_t>(c.subMeshes));
        EXPECT_EQ(m.subMeshForSlot(c.slot), c.drawn) << c.subMeshes << " sub-meshes, slot " << c.slot;
    }
}

} // namespace
} // namespace tt
