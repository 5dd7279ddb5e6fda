#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tt {

// A component that holds a mesh in its node's space. A MeshCollider without a mesh of its own
// takes the first component on its node that implements this.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual const std::vector<Vec3>& meshVertices() const = 0;
    // Triangles, three indices each; may be empty for a convex collider (points are enough).
    virtual const std::vector<std::uint32_t>& meshIndices() const = 0;
};

} // namespace tt
