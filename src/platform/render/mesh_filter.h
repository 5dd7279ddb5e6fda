#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"
#include "platform/physics/mesh_source.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_recipes.h"

namespace tt {

// The mesh a node shows: a mesh asset by name ("mesh": a file in assets/meshes/ or a shape
// such as "box"), or a shape made with this component's numbers ("recipe": "cylinder",
// "radius": 0.3, ...). Identical recipes share one mesh.
class MeshFilter : public Component, public MeshSource {
    TT_COMPONENT(MeshFilter)
public:
    AssetRef<Mesh> mesh;
    std::string recipe;
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float tubeRadius = 0.2f;
    int segments = 24;
    int rings = 12;
    int axis = 1;
    Vec4 colour{1.0f};
    std::vector<float> heights;
    int seed = 0;
    float frequency = 0.0f;

    void describeFields(FieldVisitor& f) override;
    void awake() override;

    // The mesh drawn (and merged, and given to colliders); null when there is none.
    MeshPtr sharedMesh() const;
    void setMesh(MeshPtr newMesh);
    ShapeRecipe recipeNumbers() const;

    const std::vector<Vec3>& meshVertices() const override;
    const std::vector<std::uint32_t>& meshIndices() const override;

private:
    void buildRecipe() const;
    mutable bool recipeTried_ = false;
    // Every sub-mesh's triangles in one list, for colliders, and the mesh it was made from.
    mutable std::vector<std::uint32_t> allTriangles_;
    mutable const Mesh* allTrianglesOf_ = nullptr;
    std::vector<Vec3> noVertices_;
};

} // namespace tt
