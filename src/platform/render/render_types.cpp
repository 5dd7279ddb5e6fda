/*
 * Adds the render component types to a type registry and the mesh and material kinds to the
 * engine's asset library; the texture kind is registered separately, by registerTextureAssetKind.
 */
#include "platform/render/render_types.h"

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace tt {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<MeshFilter>();
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
}

void registerRenderAssetKinds(Engine& engine) {
    registerMeshAssetKind(engine.assets());
    registerMaterialAssetKind(engine.assets());
}

} // namespace tt
