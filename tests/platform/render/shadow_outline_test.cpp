/*
 * Checks shadowOutline, which returns simplified index lists for a mesh by joining vertices that
 * lie within a cell size. The result indexes the mesh's own vertices and keeps one list per
 * sub-mesh, so the tests look up its corners in mesh.positions. A fine torus shows the
 * simplifying, a box shows that coarse shapes are kept, and the rest cover unusable cell sizes and
 * indices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/render/mesh_recipes.h"
#include "platform/render/shadow_outline.h"

namespace tt {
namespace {

// EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that returns void.
// A failed build is therefore reported and still returned as null.
std::shared_ptr<Mesh> shape(const char* name, auto&& adjust) {
    ShapeRecipe r;
    r.shape = name;
    adjust(r);
    std::string error;
    auto mesh = buildMesh(r, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

std::size_t triangles(const std::vector<std::vector<std::uint32_t>>& subMeshes) {
    std::size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

// Every corner the outline uses is one of the mesh's vertices, and no triangle has fallen flat.
void expectSoundTriangles(const Mesh& mesh, const std::vector<std::vector<std::uint32_t>>& outline) {
    // A fatal check here leaves this helper but not the test that called it. The range check comes
    // ahead of the corner comparison for each triangle.
    ASSERT_EQ(outline.size(), mesh.subMeshes.size());
    for (const auto& s : outline) {
        ASSERT_EQ(s.size() % 3, 0u);
        for (std::size_t t = 0; t < s.size(); t += 3) {
            ASSERT_LT(std::max({s[t], s[t + 1], s[t + 2]}), mesh.vertexCount());
            EXPECT_TRUE(s[t] != s[t + 1] && s[t + 1] != s[t + 2] && s[t] != s[t + 2]);
        }
    }
}

TEST(ShadowOutline, FineDetailCollapsesWhileTheOutlineKeepsItsSize) {
    // A tyre-sized torus, tessellated far finer than the cell.
    auto torus = shape("torus", [](ShapeRecipe& r) {
        r.radius = 0.3f;
        r.tubeRadius = 0.04f;
        r.segments = 96;
        r.rings = 24;
    });
    const auto outline = shadowOutline(*torus, 0.04f);
    expectSoundTriangles(*torus, outline);
    // At least half of the triangles must go, yet the check after it refuses an empty outline,
    // which would also be small.
    EXPECT_LT(triangles(outline), torus->triangleCount() / 2);
    EXPECT_GT(triangles(outline), 0u);

    // The corners the outline keeps still reach the mesh's far edges, to within a cell.
    Vec3 lo(1e9f), hi(-1e9f);
    // Measured over the indices, not the vertex array, since the array still holds vertices the
    // outline no longer uses.
    for (const auto& s : outline)
        for (std::uint32_t i : s) {
            lo = glm::min(lo, torus->positions[i]);
            hi = glm::max(hi, torus->positions[i]);
        }
    Vec3 meshLo, meshHi;
    torus->bounds(meshLo, meshHi);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], meshLo[axis], 0.04f);
        EXPECT_NEAR(hi[axis], meshHi[axis], 0.04f);
    }
}

TEST(ShadowOutline, CoarseMeshesKeepEveryTriangleWhereItWas) {
    // A box's faces have corners of their own; the outline joins those, and moves nothing.
    auto box = shape("box", [](ShapeRecipe& r) { r.size = {2, 1, 3}; });
    const auto outline = shadowOutline(*box, 0.04f);
    expectSoundTriangles(*box, outline);
    // Equal lengths keep the loop below within both lists. It compares positions and not indices,
    // because a joined corner may be represented by another vertex at the same place.
    ASSERT_EQ(outline[0].size(), box->subMeshes[0].size());
    for (std::size_t i = 0; i < outline[0].size(); ++i)
        EXPECT_EQ(box->positions[outline[0][i]], box->positions[box->subMeshes[0][i]]) << i;
}

// Zero, negative, NaN and infinite cells can't divide space into a grid, so the index lists come
// back exactly as they were, without even the box's corners joined.
TEST(ShadowOutline, BadCellsLeaveTheTrianglesAsTheyAre) {
    auto box = shape("box", [](ShapeRecipe& r) { r.size = {2, 1, 3}; });
    for (float cell : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(shadowOutline(*box, cell), box->subMeshes) << cell;
}

TEST(ShadowOutline, BrokenIndicesAreSkippedNotFollowed) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The second triangle names vertex 7 of 3. It is dropped whole, and the good one before it is
    // kept.
    mesh.subMeshes = {{0, 1, 2, 0, 1, 7}};
    const auto outline = shadowOutline(mesh, 0.04f);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0], (std::vector<std::uint32_t>{0, 1, 2}));
}

} // namespace
} // namespace tt
