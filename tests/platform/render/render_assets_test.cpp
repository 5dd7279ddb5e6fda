/*
 * Checks how materials, meshes and scene files are read from an asset folder, and how faults in
 * them are reported. Each test writes JSON into a temporary folder, starts an engine fixture on
 * it, and then asks the asset store or the scene loader for the result. Broken assets give a null
 * pointer and an error naming the file and the place in its JSON. Faults met while loading a scene
 * are read back from the engine's log.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// A private asset folder with a texture made in memory.
struct RenderAssets {
    test::TempDir assets;
    // Declared after the folder, so it is destroyed first and the engine is gone before its files
    // are. It stays null until start(), which must come before load().
    std::unique_ptr<test::EngineFixture> fx;

    // The tests write their files first and then call this, so the engine is built over a folder
    // that is already filled.
    void start() {
        fx = std::make_unique<test::EngineFixture>(assets.path());
        auto checker = std::make_shared<TextureAsset>();
        checker->name = "checker";
        checker->width = checker->height = 2;
        // 2 x 2 pixels of 4 bytes each make 16, all at 255: opaque white.
        checker->rgba.assign(16, 255);
        // Registered by name, so a material's "texture": "checker" resolves without an image file
        // on disk.
        fx->engine->assets().add("texture", "checker", checker);
    }
    template <class T>
    std::shared_ptr<const T> load(const std::string& name, std::string& error) {
        return fx->engine->assets().get<T>(name, &error);
    }
};

// The first file sets a value for many keys and the second for the colour alone, which shows both
// the reading and the defaults.
TEST(MaterialFiles, ReadEverySettingAndShareOneObjectPerName) {
    RenderAssets a;
    a.assets.write("materials/water.json", R"({"colour": [0.1, 0.4, 0.5, 0.6], "transparent": true, "ripple": 0.7,
        "roughness": 0.1, "specular": 1.5, "texture": "checker", "tiling": [4, 2], "offset": [0.5, 0],
        "emissive": [0, 0.1, 0], "vertexColours": true, "doubleSided": true, "unlit": false})");
    a.assets.write("materials/plain.json", R"({"colour": [1, 0.5, 0.25]})");
    a.start();
    std::string error;
    auto water = a.load<Material>("water", error);
    ASSERT_TRUE(water) << error;
    EXPECT_EQ(water->name, "water");
    EXPECT_EQ(water->colour, Vec4(0.1f, 0.4f, 0.5f, 0.6f));
    EXPECT_TRUE(water->transparent);
    EXPECT_FLOAT_EQ(water->ripple, 0.7f);
    EXPECT_FLOAT_EQ(water->specular, 1.5f);
    ASSERT_TRUE(water->texture);
    EXPECT_EQ(water->texture->name, "checker");
    EXPECT_EQ(water->tiling, Vec2(4, 2));
    EXPECT_TRUE(water->vertexColours && water->doubleSided && !water->unlit);
    // Asking twice gives the same pointer, not an equal copy.
    EXPECT_EQ(a.load<Material>("water", error), water);  // compared by identity when merging

    auto plain = a.load<Material>("plain", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->colour, Vec4(1, 0.5f, 0.25f, 1));  // three numbers: opaque
    EXPECT_FALSE(plain->transparent);
    EXPECT_FALSE(plain->texture);
}

// A fault message has to hold three things: the file's path, the key's place written as a path
// such as /roughness, and what was expected there.
TEST(MaterialFiles, FaultsNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* words;
    };
    // A colour of two numbers is refused, though three are accepted elsewhere as an opaque colour.
    // The last two rows have no key to blame: one file's root is a list, the other is cut off in
    // mid-value.
    const Case cases[] = {
        {R"({"colour": [1, 1, 1], "shiny": true})", "at /shiny: unknown key"},
        {R"({"roughness": 2})", "at /roughness: expects a number from 0 to 1"},
        {R"({"colour": [1, 1]})", "at /colour: expects 4 numbers"},
        {R"({"transparent": "yes"})", "at /transparent: expects true or false"},
        {R"({"texture": "nowhere"})", "at /texture: "},
        {R"([1, 2])", "expects an object"},
        {R"({"colour": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A fresh folder and engine for each case, so that the name "bad" can't be answered from
        // an earlier load.
        RenderAssets a;
        const auto file = a.assets.write("materials/bad.json", c.text);
        a.start();
        std::string error;
        EXPECT_FALSE(a.load<Material>("bad", error)) << c.text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
    // With no file to point at, the message gives the kind of asset and the name asked for.
    RenderAssets none;
    none.start();
    std::string error;
    EXPECT_FALSE(none.load<Material>("ghost", error));
    EXPECT_NE(error.find("no material 'ghost'"), std::string::npos) << error;
}

// A part without "subMesh" goes into sub-mesh 0, as the box does, while the sphere asks for 1.
// Both share one vertex array, so the sub-mesh's indices are what tells their vertices apart.
TEST(MeshFiles, PartsPlaceShapesIntoTheirSubMeshesWithTheirColours) {
    RenderAssets a;
    a.assets.write("meshes/post.json", R"({"parts": [
        {"shape": "box", "size": [1, 1, 1], "colour": [1, 0, 0, 1]},
        {"shape": "sphere", "radius": 0.5, "position": [0, 2, 0], "subMesh": 1, "colour": [0, 0, 1, 1]}]})");
    a.start();
    std::string error;
    auto mesh = a.load<Mesh>("post", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "post");
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->subMeshes[0].size(), 36u);  // a box: 12 triangles
    EXPECT_TRUE(mesh->validate().empty()) << mesh->validate();
    // Every sphere vertex lies at the radius of 0.5 from (0, 2, 0), which proves the part's
    // position was applied to it.
    for (auto index : mesh->subMeshes[1]) {
        EXPECT_NEAR(glm::length(mesh->positions[index] - Vec3(0, 2, 0)), 0.5f, 1e-4f);
        EXPECT_EQ(mesh->colours[index], Vec4(0, 0, 1, 1));
    }
    EXPECT_EQ(mesh->colours[mesh->subMeshes[0][0]], Vec4(1, 0, 0, 1));
}

// With a = (0,0,0), b = (0,0,1) and c = (1,0,0) the cross product is (0, 1, 0), so the order of
// the corners decides the normal's direction. Tangents are filled in as well, but colours that the
// file leaves out stay empty.
TEST(MeshFiles, ArraysAreReadAndMissingNormalsWorkedOut) {
    RenderAssets a;
    a.assets.write("meshes/tri.json", R"({"positions": [0,0,0, 0,0,1, 1,0,0], "uv0": [0,0, 0,1, 1,0],
        "subMeshes": [[0, 1, 2]]})");
    a.start();
    std::string error;
    auto mesh = a.load<Mesh>("tri", error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->normals.size(), 3u);
    EXPECT_NEAR(mesh->normals[0].y, 1.0f, 1e-6f);  // cross(b - a, c - a) points up
    EXPECT_EQ(mesh->tangents.size(), 3u);
    EXPECT_TRUE(mesh->colours.empty());
}

TEST(MeshFiles, FaultsNameTheFileAndTheLocation) {
    struct Case {
        const char* text;
        const char* words;
    };
    // The first rows break meshes given as arrays: three vertices allow the indices 0 to 2, five
    // numbers don't divide into threes, and four colour numbers make one entry for three
    // positions. The later rows break "parts", where the place includes the part's number. Too few
    // segments is reported at the part as a whole, not at its "segments" key.
    const Case cases[] = {
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "subMeshes": [[0, 1, 3]]})", "sub-mesh 0 uses vertex 3 of 3"},
        {R"({"positions": [0,0,0, 1,0], "subMeshes": []})", "at /positions: expects a flat list of numbers, 3 per vertex"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "colours": [1,1,1,1], "subMeshes": [[0,1,2]]})",
         "colours must have one entry per position (3)"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "subMeshes": [[0, 1]]})", "not a whole number of triangles"},
        {R"({"positions": [], "subMeshes": [], "weights": []})", "at /weights: unknown key"},
        {R"({"parts": [{"shape": "box", "size": [1, 1]}]})", "at /parts/0/size: expects 3 numbers"},
        {R"({"parts": [{"shape": "blob"}]})", "at /parts/0/shape: unknown shape 'blob'"},
        {R"({"parts": [{"radius": 1}]})", "at /parts/0: needs a \"shape\""},
        {R"({"parts": [{"shape": "box", "spin": 1}]})", "at /parts/0/spin: unknown key"},
        {R"({"parts": [{"shape": "cylinder", "segments": 1}]})", "at /parts/0: segments must be at least 3"},
    };
    for (const Case& c : cases) {
        RenderAssets a;
        const auto file = a.assets.write("meshes/bad.json", c.text);
        a.start();
        std::string error;
        EXPECT_FALSE(a.load<Mesh>("bad", error)) << c.text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.text << "\n" << error;
    }
}

// A MeshFilter takes either a "mesh" name or a "recipe" with its numbers. The name "box" works
// although no meshes/box.json is written here.
TEST(MeshFilters, SceneFilesNameAMeshOrAShapeAndRenderersTheirMaterials) {
    RenderAssets a;
    a.assets.write("materials/red.json", R"({"colour": [1, 0, 0]})");
    const auto scene = a.assets.write("scenes/props.json", R"({"nodes": [
        {"name": "Crate", "components": [{"type": "MeshFilter", "mesh": "box"},
                                         {"type": "MeshRenderer", "materials": ["red", "red"], "castShadows": false}]},
        {"name": "Pipe", "components": [{"type": "MeshFilter", "recipe": "cylinder", "radius": 0.2, "height": 3, "axis": 0}]},
        {"name": "Pipe Again", "components": [{"type": "MeshFilter", "recipe": "cylinder", "radius": 0.2, "height": 3, "axis": 0}]},
        {"name": "Thin Pipe", "components": [{"type": "MeshFilter", "recipe": "cylinder", "radius": 0.1, "height": 3, "axis": 0}]}]})");
    a.start();
    // If the load fails, the last log line is printed as the reason and the test stops before it
    // looks up nodes.
    ASSERT_TRUE(a.fx->engine->loadSceneNow(scene.string())) << a.fx->engine->log().history().back();
    auto& s = a.fx->scene();

    auto crate = s.find("Crate")->get<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->triangleCount(), 12u);
    const MeshRenderer* renderer = s.find("Crate")->get<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    // Both slots name "red" and must hold the same object, not two equal ones.
    EXPECT_EQ(renderer->sharedMaterials()[0], renderer->sharedMaterials()[1]);
    EXPECT_EQ(renderer->material()->colour, Vec4(1, 0, 0, 1));
    EXPECT_FALSE(renderer->castShadows);

    auto pipe = s.find("Pipe")->get<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(pipe);
    Vec3 lo, hi;
    pipe->bounds(lo, hi);
    // Axis 0 lays the cylinder along x, so its height of 3 shows there and its diameter of 2 * 0.2
    // = 0.4 shows in y.
    EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 0.4f, 1e-4f);
    EXPECT_EQ(s.find("Pipe Again")->get<MeshFilter>()->sharedMesh(), pipe);  // equal recipes share a mesh
    // The two differ in radius alone, which is enough to need a mesh of its own.
    EXPECT_NE(s.find("Thin Pipe")->get<MeshFilter>()->sharedMesh(), pipe);
}

// A name that can't be found makes the whole load fail. Both scenes are written before start(),
// and each fault is read from the last log line straight after its own load.
TEST(MeshFilters, UnknownMeshesAndMaterialsStopTheSceneLoad) {
    RenderAssets a;
    const auto noMesh = a.assets.write("scenes/a.json", R"({"nodes": [{"name": "x",
        "components": [{"type": "MeshFilter", "mesh": "teapot"}]}]})");
    const auto noMaterial = a.assets.write("scenes/b.json", R"({"nodes": [{"name": "x",
        "components": [{"type": "MeshRenderer", "materials": ["gold"]}]}]})");
    a.start();
    EXPECT_FALSE(a.fx->engine->loadSceneNow(noMesh.string()));
    EXPECT_NE(a.fx->engine->log().history().back().find("no mesh 'teapot'"), std::string::npos);
    EXPECT_FALSE(a.fx->engine->loadSceneNow(noMaterial.string()));
    // The place includes the index in the materials list, so a long list still shows which entry
    // is wrong.
    EXPECT_NE(a.fx->engine->log().history().back().find("/materials/0"), std::string::npos)
        << a.fx->engine->log().history().back();
}

// Unlike an unknown name, a recipe with bad numbers doesn't stop the load. The node is still
// created and its sharedMesh() is null, so users of a MeshFilter must allow for that.
TEST(MeshFilters, ABadRecipeIsLoggedAndLeavesNoMesh) {
    RenderAssets a;
    const auto scene = a.assets.write("scenes/a.json", R"({"nodes": [{"name": "Odd",
        "components": [{"type": "MeshFilter", "recipe": "cylinder", "segments": 2}]}]})");
    a.start();
    ASSERT_TRUE(a.fx->engine->loadSceneNow(scene.string()));
    EXPECT_FALSE(a.fx->scene().find("Odd")->get<MeshFilter>()->sharedMesh());
    const auto& log = a.fx->engine->log().history();
    // The whole history is searched, so the test does not depend on this being the last line
    // logged.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("mesh recipe on Odd: segments must be at least 3") != std::string::npos;
    }));
}

} // namespace
} // namespace tt
