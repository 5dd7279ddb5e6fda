/*
 * Checks the meshes buildMesh makes from a ShapeRecipe, and the errors it gives for recipes it
 * refuses. A table of shapes runs through one parameterised test of bounds, attributes and
 * winding. Heightfields have a test of their own because their expected points come from a list of
 * heights or from generated hills. A refused recipe gives a null mesh and puts the reason in the
 * error string.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_recipes.h"

namespace tt {
namespace {

// One row of the shape table; the label also becomes part of the test's name.
struct ShapeCase {
    const char* label;
    ShapeRecipe recipe;
    Vec3 halfExtent;  // expected bounds: -halfExtent .. +halfExtent (heightfield: y from 0)
};

// Starts from the default recipe and lets the caller's function change just the fields that matter
// to the case.
ShapeRecipe recipe(const char* shape, auto&& adjust) {
    ShapeRecipe r;
    r.shape = shape;
    adjust(r);
    return r;
}

// Each half extent is worked out by hand from the recipe. The cylinder's height of 2 gives 1 along
// its axis. The capsule's height of 1.5 gives 0.75, so the height includes the round ends. The
// torus reaches radius + tubeRadius = 1.25 in x and z but just 0.25 in y. The plane is flat, so
// its size.y of 1 has no effect.
const ShapeCase kShapes[] = {
    {"box", recipe("box", [](ShapeRecipe& r) { r.size = {2, 1, 3}; }), {1, 0.5f, 1.5f}},
    {"cylinder along y", recipe("cylinder", [](ShapeRecipe& r) { r.radius = 0.3f; r.height = 2; }), {0.3f, 1, 0.3f}},
    {"cylinder along x", recipe("cylinder", [](ShapeRecipe& r) { r.radius = 0.3f; r.height = 2; r.axis = 0; }), {1, 0.3f, 0.3f}},
    {"capsule along z", recipe("capsule", [](ShapeRecipe& r) { r.radius = 0.25f; r.height = 1.5f; r.axis = 2; }), {0.25f, 0.25f, 0.75f}},
    {"sphere", recipe("sphere", [](ShapeRecipe& r) { r.radius = 2; }), {2, 2, 2}},
    {"torus", recipe("torus", [](ShapeRecipe& r) { r.radius = 1; r.tubeRadius = 0.25f; }), {1.25f, 0.25f, 1.25f}},
    {"plane", recipe("plane", [](ShapeRecipe& r) { r.size = {4, 1, 6}; r.segments = 2; r.rings = 3; }), {2, 0, 3}},
};

// Carries no state; it exists so that TEST_P can run once per row of kShapes.
class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Every shape is a valid closed-form mesh whose triangles face the way its normals point.
TEST_P(Shapes, AreWellFormedAndFaceOutwards) {
    std::string error;
    auto mesh = buildMesh(GetParam().recipe, error);
    // A null mesh ends the test here, before it is dereferenced.
    ASSERT_TRUE(mesh) << error;
    EXPECT_TRUE(mesh->validate().empty()) << mesh->validate();
    EXPECT_EQ(mesh->normals.size(), mesh->vertexCount());
    EXPECT_EQ(mesh->tangents.size(), mesh->vertexCount());
    EXPECT_EQ(mesh->uv0.size(), mesh->vertexCount());
    EXPECT_EQ(mesh->colours.size(), mesh->vertexCount());
    ASSERT_EQ(mesh->subMeshCount(), 1);
    EXPECT_GT(mesh->triangleCount(), 0u);

    Vec3 lo, hi;
    mesh->bounds(lo, hi);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], -GetParam().halfExtent[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(hi[a], GetParam().halfExtent[a], 1e-4f) << "axis " << a;
    }
    for (auto& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const auto& t = mesh->subMeshes[0];
    // The cross product of two edges gives the side a triangle's winding faces, and the sum of its
    // corner normals gives the side it is lit from. Their dot product must be above zero. Lengths
    // don't matter, so neither is normalised, but a triangle without area gives exactly zero and
    // fails too.
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3& a = mesh->positions[t[i]];
        const Vec3 face = glm::cross(mesh->positions[t[i + 1]] - a, mesh->positions[t[i + 2]] - a);
        const Vec3 normals = mesh->normals[t[i]] + mesh->normals[t[i + 1]] + mesh->normals[t[i + 2]];
        ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
}

// GoogleTest does not accept spaces in parameter names, so "cylinder along y" becomes
// "cylinder_along_y". Labels must stay unique after the change.
INSTANTIATE_TEST_SUITE_P(Recipes, Shapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = info.param.label;
    for (auto& c : name)
        if (c == ' ') c = '_';
    return name;
});

// One segment by one ring gives a grid of 2 x 2 points, numbered with x running fastest. Each
// height is multiplied by size.y: 0.5 * 10 puts point 1 at y = 5, and 0.25 * 10 puts point 2 at
// 2.5.
TEST(MeshRecipes, HeightfieldLiftsEachGridPointByItsHeight) {
    ShapeRecipe r;
    r.shape = "heightfield";
    r.size = {2, 10, 2};
    r.segments = 1;
    r.rings = 1;
    r.heights = {0.0f, 0.5f, 0.25f, 1.0f};  // row by row from -z
    std::string error;
    auto mesh = buildMesh(r, error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->vertexCount(), 4u);
    EXPECT_EQ(mesh->positions[0], Vec3(-1, 0, -1));
    EXPECT_EQ(mesh->positions[1], Vec3(1, 5, -1));
    EXPECT_EQ(mesh->positions[2], Vec3(-1, 2.5f, 1));
    EXPECT_EQ(mesh->positions[3], Vec3(1, 10, 1));
    for (auto& n : mesh->normals) EXPECT_GT(n.y, 0.0f);

    ShapeRecipe hills = r;
    // With the list empty the heights are generated instead. Keeping the four old ones would not
    // fit, as a 16 by 16 grid has 17 * 17 = 289 points.
    hills.heights.clear();
    hills.segments = hills.rings = 16;
    hills.size = {100, 10, 100};
    hills.frequency = 0.05f;
    auto rolling = buildMesh(hills, error);
    ASSERT_TRUE(rolling) << error;
    Vec3 lo, hi;
    rolling->bounds(lo, hi);
    // Generated heights obey the same range as listed ones, from 0 to size.y.
    EXPECT_GE(lo.y, 0.0f);
    EXPECT_LE(hi.y, 10.0f);
    EXPECT_GT(hi.y - lo.y, 1.0f);  // not flat
}

TEST(MeshRecipes, BadNumbersAreRefusedWithTheReason) {
    struct Case {
        const char* label;
        ShapeRecipe recipe;
        const char* words;
    };
    // Each recipe breaks one rule and leaves the other fields at their defaults or at allowed
    // values. The minimum of 3 segments is the cylinder's; the plane and heightfield above build
    // with 2 and 1. In the last row a 2 by 2 grid needs 3 * 3 = 9 heights.
    const Case cases[] = {
        {"unknown", recipe("pyramid", [](ShapeRecipe&) {}), "unknown mesh shape 'pyramid'"},
        {"few segments", recipe("cylinder", [](ShapeRecipe& r) { r.segments = 2; }), "segments must be at least 3"},
        {"flat radius", recipe("sphere", [](ShapeRecipe& r) { r.radius = 0; }), "must be positive"},
        {"bad axis", recipe("capsule", [](ShapeRecipe& r) { r.axis = 3; }), "axis must be"},
        {"huge", recipe("plane", [](ShapeRecipe& r) { r.segments = 5000; }), "at most 1024"},
        {"heights", recipe("heightfield", [](ShapeRecipe& r) { r.segments = 2; r.rings = 2; r.heights = {1, 2}; }),
         "needs (segments+1)*(rings+1) = 9 heights, not 2"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that words left by an earlier one can't satisfy the
        // search.
        std::string error;
        EXPECT_EQ(buildMesh(c.recipe, error), nullptr) << c.label;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.label << ": " << error;
    }
}

} // namespace
} // namespace tt
