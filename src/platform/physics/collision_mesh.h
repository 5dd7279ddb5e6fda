#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tt {

class FieldVisitor;

struct CollisionMeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

// A mesh made from a few numbers, for colliders whose render mesh is not at hand.
// kind "cylinder": radius, width along `axis` (0 x, 1 y, 2 z), `segments` round the rim;
// kind "box": size.
struct MeshRecipe {
    std::string kind;
    float radius = 0.5f;
    float width = 0.2f;
    int segments = 16;
    int axis = 0;
    Vec3 size{1.0f};

    // Scene fields: recipe, radius, width, segments, axis, size.
    void describeFields(FieldVisitor& v);
};

CollisionMeshData cylinderMesh(float radius, float width, int segments, int axis);
CollisionMeshData boxMesh(Vec3 size);
// False with `error` set when the recipe names an unknown kind or impossible numbers.
bool buildRecipeMesh(const MeshRecipe& recipe, CollisionMeshData& out, std::string& error);

} // namespace tt
