/*
 * Checks the reader of compact binary meshes against files assembled in memory. A small builder
 * appends raw fields, and a helper uses it to make a valid triangle whose flags and last index can
 * be varied. One test reads good files and checks the arrays; the other spoils one thing at a time
 * and expects a reason in the error text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/mesh_binary.h"

namespace tt {
namespace {

// A compact mesh file, field by field, so that a test can spoil any one of them.
struct MeshBytes {
    std::vector<char> bytes;
    template <class T>
    MeshBytes& put(std::initializer_list<T> values) {
        // Values go in as their raw bytes in the machine's own byte order, packed without padding.
        for (T v : values) {
            const auto* p = reinterpret_cast<const char*>(&v);
            bytes.insert(bytes.end(), p, p + sizeof v);
        }
        return *this;
    }
    MeshBytes& mark(const char* text = "TTMESH01") {
        // Copies exactly eight characters without a terminator, so the text must have at least
        // eight.
        bytes.insert(bytes.end(), text, text + 8);
        return *this;
    }
};

// One triangle with normals and uvs in a single sub-mesh.
MeshBytes triangle(std::uint32_t flags = 3, std::uint32_t lastIndex = 2) {
    MeshBytes m;
    // The header holds the vertex count, sub-mesh count and flags, followed by the index count of
    // the one sub-mesh.
    m.mark().put<std::uint32_t>({3, 1, flags}).put<std::uint32_t>({3});
    m.put<float>({0, 0, 0, 0, 0, 1, 1, 0, 0});
    // Flag bit 1 adds normals and bit 2 adds uvs, in that order. With 4 neither is written.
    if (flags & 1) m.put<float>({0, 1, 0, 0, 1, 0, 0, 1, 0});
    if (flags & 2) m.put<float>({0, 0, 0, 1, 1, 0});
    m.put<std::uint32_t>({0, 1, lastIndex});
    return m;
}

TEST(BinaryMesh, ReadsTheArraysAndWorksOutWhatIsMissing) {
    std::string error;
    auto mesh = readBinaryMesh(triangle().bytes, "tri", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "tri");
    ASSERT_EQ(mesh->vertexCount(), 3u);
    EXPECT_EQ(mesh->positions[1], Vec3(0, 0, 1));
    EXPECT_EQ(mesh->uv0[2], Vec2(1, 0));
    EXPECT_EQ(mesh->subMeshes, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}}));
    EXPECT_EQ(mesh->tangents.size(), 3u);

    auto bare = readBinaryMesh(triangle(0).bytes, "bare", error);
    ASSERT_TRUE(bare) << error;
    ASSERT_EQ(bare->normals.size(), 3u);  // worked out from the triangle: it faces +y
    // The edges from vertex 0 are (0,0,1) and (1,0,0), and their cross product is (0,1,0).
    EXPECT_NEAR(bare->normals[0].y, 1.0f, 1e-6f);
    EXPECT_TRUE(bare->uv0.empty());
}

TEST(BinaryMesh, FaultyFilesAreRefusedWithAReason) {
    auto cut = triangle();
    // Dropping two bytes ends the file in the middle of the last four-byte index.
    cut.bytes.resize(cut.bytes.size() - 2);
    auto longer = triangle();
    longer.bytes.push_back(0);
    MeshBytes huge;  // a count far past the file asks for no memory
    huge.mark().put<std::uint32_t>({0xffffffffu, 1, 0}).put<std::uint32_t>({3});
    MeshBytes noSubMesh;
    noSubMesh.mark().put<std::uint32_t>({0, 0, 0});
    const struct {
        const char* what;
        std::vector<char> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a mesh file"},
        {"other mark", MeshBytes().mark("TTMESH02").put<std::uint32_t>({0, 0, 0}).bytes, "not a mesh file"},
        {"unknown attribute", triangle(4).bytes, "unknown attributes"},
        {"cut short", cut.bytes, "shorter"},
        {"trailing bytes", longer.bytes, "longer"},
        {"vertex count past the file", huge.bytes, "shorter"},
        {"no sub-mesh", noSubMesh.bytes, "no sub-mesh"},
        {"index past the vertices", triangle(3, 7).bytes, "uses vertex 7"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readBinaryMesh(c.bytes, "m", error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
} // namespace tt
