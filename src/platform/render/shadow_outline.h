#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace tt {

// A coarser copy of a mesh's triangles for the sun's depth pass. Corners closer together than
// `cell` (mesh units) are snapped onto one of them, and triangles that collapse are dropped, so
// fine detail (tread blocks, coil springs, spokes) costs the shadow pass almost nothing while
// the outline the sun sees moves by less than a cell. Indices still point at the mesh's own
// vertices; there is one list per sub-mesh, in the same order.
std::vector<std::vector<std::uint32_t>> shadowOutline(const Mesh& mesh, float cell);

} // namespace tt
