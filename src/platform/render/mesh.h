#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tt {

// Vertex attributes are parallel arrays; an attribute the mesh lacks is an empty array.
// Each sub-mesh is a triangle list into the shared vertices.
struct Mesh {
    static constexpr const char* assetKind = "mesh";

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;  // w: handedness of the bitangent
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    std::vector<Vec4> colours;
    std::vector<std::vector<std::uint32_t>> subMeshes;

    std::size_t vertexCount() const { return positions.size(); }
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    std::size_t triangleCount() const;
    // The sub-mesh that material slot `slot` draws: slots past the last sub-mesh reuse it.
    int subMeshForSlot(int slot) const { return subMeshes.empty() ? 0 : std::min(slot, subMeshCount() - 1); }

    // Empty when every attribute array is either empty or one per vertex and every index is
    // in range; otherwise what is wrong.
    std::string validate() const;
    // Smooth normals from the triangles, weighted by area.
    void recalculateNormals();
    // Tangents along +u, for meshes with normals and uv0.
    void recalculateTangents();
    void bounds(Vec3& minCorner, Vec3& maxCorner) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

} // namespace tt
