#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/mesh.h"

namespace tt {

class AssetLibrary;

// A mesh file (assets/meshes/NAME.json) holds either the vertex arrays themselves, flat
// ("positions": [x, y, z, ...], "normals", "tangents", "uv0", "uv1", "colours",
// "subMeshes": [[i, j, k, ...], ...]) or "parts": shapes of the mesh recipes placed by
// "position", "rotation" (Euler degrees) and "scale", each into sub-mesh "subMesh".
// Null with `error` naming the JSON location and the fault.
std::shared_ptr<Mesh> parseMeshJson(const nlohmann::json& document, const std::string& name, std::string& error);

// The "mesh" asset kind: assets/meshes/NAME.mesh (the generator's compact arrays, see
// mesh_binary.h), else assets/meshes/NAME.json, or else a recipe shape by its name ("box",
// "sphere", ...) with the shape's default numbers.
void registerMeshAssetKind(AssetLibrary& library);

} // namespace tt
