#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace tt {

// One mesh placed for merging: which sub-mesh to take and where to put it.
struct MeshInstance {
    MeshPtr mesh;
    int subMeshIndex = 0;
    Mat4 transform{1.0f};
};

// Merges the instances, in order, into one new mesh named "Combined Mesh" with a single
// triangle list: positions transformed as points, normals and tangents by the inverse
// transpose (normals normalised again), uvs and colours copied; where one mesh lacks an
// attribute that another has, its vertices get zeros. Instances without a mesh are skipped.
// The strips wish is accepted for callers that pass one; the result is always a triangle list.
std::shared_ptr<Mesh> combineMeshes(const std::vector<MeshInstance>& instances, bool generateTriangleStrips = true);

} // namespace tt
