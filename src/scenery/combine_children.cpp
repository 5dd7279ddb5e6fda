/*
 * Gathers the enabled meshes below its node into one list per material and draws each list as a
 * merged mesh. Placements are taken relative to this node, so the merged meshes follow it. With a
 * single material the result goes on the node itself; with more, each material gets a child node.
 * The source renderers are switched off, not removed.
 */
#include "scenery/combine_children.h"

#include <algorithm>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_combine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace tt {

namespace {

struct MaterialList {
    MaterialPtr material;
    std::vector<MeshInstance> instances;
};

// Materials are told apart by identity; the table keeps the order in which they were met.
std::vector<MeshInstance>& listFor(std::vector<MaterialList>& table, const MaterialPtr& material) {
    for (auto& entry : table)
        if (entry.material == material) return entry.instances;
    // This can move the table's entries, so a reference returned earlier lasts only until a new
    // material is added.
    table.push_back({material, {}});
    return table.back().instances;
}

}  // namespace

void CombineChildren::start() {
    const Mat4 toLocal = node().worldToLocal();
    std::vector<MaterialList> table;
    for (MeshFilter* filter : node().getInChildren<MeshFilter>()) {
        auto* renderer = filter->node().get<MeshRenderer>();
        MeshPtr mesh = filter->sharedMesh();
        if (!renderer || !renderer->enabled() || !mesh) continue;
        // Goes from the part's own space to the world, then into this node's space.
        const Mat4 matrix = toLocal * filter->node().localToWorld();
        const auto materials = renderer->sharedMaterials();
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            // Slots beyond the last submesh reuse it: three materials on two submeshes give 0, 1,
            // 1.
            const int sub = std::min(static_cast<int>(slot), std::max(mesh->subMeshCount() - 1, 0));
            listFor(table, materials[slot]).push_back({mesh, sub, matrix});
        }
        renderer->setEnabled(false);
    }
    if (table.size() == 1) {
        auto* filter = node().get<MeshFilter>();
        if (!filter) filter = node().add<MeshFilter>();
        auto* renderer = node().get<MeshRenderer>();
        if (!renderer) renderer = node().add<MeshRenderer>();
        filter->setMesh(combineMeshes(table[0].instances, generateTriangleStrips));
        renderer->setMaterial(table[0].material);
        // A renderer that was already on this node may be off by now.
        renderer->setEnabled(true);
        return;
    }
    for (auto& entry : table) {
        Node* merged = scene().createNode("Combined mesh", &node());
        // The instance matrices already hold the placement, so the child adds no transform of its
        // own.
        merged->setLocalScale(Vec3(1.0f));
        merged->setLocalRotation(Quat(1, 0, 0, 0));
        merged->setLocalPosition(Vec3(0.0f));
        merged->add<MeshFilter>()->setMesh(combineMeshes(entry.instances, generateTriangleStrips));
        merged->add<MeshRenderer>()->setMaterial(entry.material);
    }
}

} // namespace tt
