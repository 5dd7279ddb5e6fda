#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace tt {

// Draws the node's MeshFilter: material slot j draws sub-mesh j (the last sub-mesh when
// there are fewer). Drawn while enabled and on a live node.
class MeshRenderer : public Component {
    TT_COMPONENT(MeshRenderer)
public:
    std::vector<AssetRef<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    void describeFields(FieldVisitor& f) override;

    std::vector<MaterialPtr> sharedMaterials() const;
    // The first slot's material, or null.
    MaterialPtr material() const;
    // Leaves one slot holding `m`.
    void setMaterial(MaterialPtr m);
    void setMaterials(const std::vector<MaterialPtr>& list);
};

} // namespace tt
