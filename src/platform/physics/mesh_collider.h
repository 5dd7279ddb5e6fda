#pragma once
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_mesh.h"
#include "platform/physics/mesh_source.h"

namespace tt {

// A collider from a mesh. Its mesh is, in this order: one given by setMesh, the MeshSource on
// its node, or its recipe fields. Convex: the hull of the points, for moving bodies (on a body
// it is always convex). Not convex: the triangles as they are, for static ground.
class MeshCollider : public Collider {
    TT_COMPONENT(MeshCollider)
public:
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    void setMesh(CollisionMeshData mesh);
    void setRecipe(const MeshRecipe& recipe);
    const MeshRecipe& recipe() const { return recipe_; }

    ColliderShape shape() const override;
    void describeFields(FieldVisitor& v) override;

private:
    bool convex_ = false;
    bool hasOwnMesh_ = false;
    CollisionMeshData own_;
    MeshRecipe recipe_;
    mutable CollisionMeshData fromRecipe_;
    mutable bool recipeBuilt_ = false;
};

// A mesh from a recipe, for nodes whose mesh the render side does not supply yet.
class RecipeMesh : public Component, public MeshSource {
    TT_COMPONENT(RecipeMesh)
public:
    const std::vector<Vec3>& meshVertices() const override;
    const std::vector<std::uint32_t>& meshIndices() const override;
    const MeshRecipe& recipe() const { return recipe_; }
    void setRecipe(const MeshRecipe& recipe);
    void describeFields(FieldVisitor& v) override;

private:
    void build() const;
    MeshRecipe recipe_{"cylinder"};
    mutable CollisionMeshData mesh_;
    mutable bool built_ = false;
};

} // namespace tt
