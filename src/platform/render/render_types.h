#pragma once

namespace tt {
class TypeRegistry;
class Engine;

// MeshFilter, MeshRenderer, Camera and Light, by the names scene files use.
void registerRenderTypes(TypeRegistry& registry);
// The "mesh" and "material" asset kinds.
void registerRenderAssetKinds(Engine& engine);
} // namespace tt
