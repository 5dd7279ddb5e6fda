/*
 * Generates closed cylinder and box meshes around the origin from a few numbers, with triangles
 * wound to face outwards. A recipe is read through the field visitor and then checked before its
 * mesh is generated, so bad numbers end in an error text instead of a mesh. The cylinder generator
 * can also be called directly and then corrects a bad axis or segment count itself.
 */
#include "platform/physics/collision_mesh.h"

#include <cmath>

#include "platform/core/fields.h"

namespace tt {

void MeshRecipe::describeFields(FieldVisitor& v) {
    v.field("recipe", kind);
    v.field("radius", radius);
    v.field("width", width);
    v.field("segments", segments);
    v.field("axis", axis);
    v.field("size", size);
}

// Vertices come as the ring at -half (0 to n-1), the ring at +half (n to 2n-1), then the two cap
// centres. With 16 segments that is 34 vertices and 64 triangles: two on the rim and one on each
// cap per segment.
CollisionMeshData cylinderMesh(float radius, float width, int segments, int axis) {
    CollisionMeshData mesh;
    const int a = axis < 0 || axis > 2 ? 0 : axis;
    // The two rim axes follow the main axis in cyclic order, so for axis 1 they are 2 and 0. This
    // keeps the three right-handed, and the same index order faces outwards for every axis.
    const int u = (a + 1) % 3;
    const int w = (a + 2) % 3;
    const auto n = static_cast<std::uint32_t>(segments < 3 ? 3 : segments);
    const float half = 0.5f * width;
    for (int side = 0; side < 2; ++side)
        for (std::uint32_t i = 0; i < n; ++i) {
            const float angle = 6.28318530718f * static_cast<float>(i) / static_cast<float>(n);
            Vec3 p(0.0f);
            p[a] = side == 0 ? -half : half;
            p[u] = radius * std::cos(angle);
            p[w] = radius * std::sin(angle);
            mesh.vertices.push_back(p);
        }
    Vec3 bottom(0.0f), top(0.0f);
    bottom[a] = -half;
    top[a] = half;
    mesh.vertices.push_back(bottom);
    mesh.vertices.push_back(top);
    const std::uint32_t b = 2 * n, t = 2 * n + 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The last segment wraps round to vertex 0 and closes the ring without a duplicate vertex.
        const std::uint32_t j = (i + 1) % n;
        mesh.indices.insert(mesh.indices.end(), {i, j, n + j, i, n + j, n + i});  // rim, facing out
        mesh.indices.insert(mesh.indices.end(), {t, n + i, n + j});                // top cap
        mesh.indices.insert(mesh.indices.end(), {b, j, i});                        // bottom cap
    }
    return mesh;
}

CollisionMeshData boxMesh(Vec3 size) {
    CollisionMeshData mesh;
    const Vec3 h = 0.5f * size;
    // Each bit of i picks a side: bit 0 for x, bit 1 for y, bit 2 for z. Vertex 5 is binary 101,
    // so it lies at +x, -y, +z. The index list below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back(Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles per face, wound to face outwards.
    mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

bool buildRecipeMesh(const MeshRecipe& recipe, CollisionMeshData& out, std::string& error) {
    if (recipe.kind == "cylinder") {
        // Written as "not above 0" so that a NaN, for which every comparison is false, is refused
        // too.
        if (!(recipe.radius > 0.0f) || !(recipe.width > 0.0f) || recipe.segments < 3 || recipe.segments > 256) {
            error = "recipe 'cylinder' needs radius and width above 0 and 3 to 256 segments";
            return false;
        }
        if (recipe.axis < 0 || recipe.axis > 2) {
            error = "recipe 'cylinder' needs axis 0, 1 or 2";
            return false;
        }
        // The output is assigned only after all checks, so a refused recipe leaves it as it was.
        out = cylinderMesh(recipe.radius, recipe.width, recipe.segments, recipe.axis);
        return true;
    }
    if (recipe.kind == "box") {
        if (!(recipe.size.x > 0.0f && recipe.size.y > 0.0f && recipe.size.z > 0.0f)) {
            error = "recipe 'box' needs a size above 0 on every axis";
            return false;
        }
        out = boxMesh(recipe.size);
        return true;
    }
    error = recipe.kind.empty() ? "no mesh and no recipe" : "unknown mesh recipe '" + recipe.kind + "' (cylinder, box)";
    return false;
}

} // namespace tt
