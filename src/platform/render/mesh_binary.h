#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace tt {

// The compact mesh file the art generator writes (assets/meshes/NAME.mesh), little-endian:
//   "TTMESH01", vertex count V, sub-mesh count S, attribute flags (1 normals, 2 uv0), each u32;
//   S index counts (u32); V*3 position floats; V*3 normal floats and V*2 uv floats where flagged;
//   then every sub-mesh's indices (u32) one after another.
// Null with `error` saying what is wrong; missing normals and tangents are worked out as for JSON.
std::shared_ptr<Mesh> readBinaryMesh(const std::vector<char>& bytes, const std::string& name, std::string& error);

} // namespace tt
