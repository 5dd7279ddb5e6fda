/*
 * Holds the materials a node is drawn with, one slot per entry. Replacing them stores each
 * material's name beside its pointer.
 */
#include "platform/render/mesh_renderer.h"

namespace tt {

void MeshRenderer::describeFields(FieldVisitor& f) {
    f.field("materials", materials);
    f.field("castShadows", castShadows);
    f.field("receiveShadows", receiveShadows);
}

std::vector<MaterialPtr> MeshRenderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(materials.size());
    // Empty slots stay in as null, so positions still match the slots.
    for (auto& m : materials) out.push_back(m.asset);
    return out;
}

MaterialPtr MeshRenderer::material() const { return materials.empty() ? nullptr : materials.front().asset; }

void MeshRenderer::setMaterial(MaterialPtr m) { setMaterials({std::move(m)}); }

void MeshRenderer::setMaterials(const std::vector<MaterialPtr>& list) {
    materials.clear();
    // A null material keeps its slot, with an empty name.
    for (auto& m : list) materials.push_back(AssetRef<Material>{m ? m->name : std::string(), m});
}

} // namespace tt
