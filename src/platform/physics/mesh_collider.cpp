/*
 * Supplies collision meshes, either given directly, taken from another component on the node, or
 * built from a recipe. Recipe meshes are built on first use and cached in mutable members, so
 * const getters can fill them; changing or visiting the recipe drops the cache.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"

namespace tt {

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

// From here on this mesh wins over a MeshSource and the recipe, even if it is empty.
void MeshCollider::setMesh(CollisionMeshData mesh) {
    own_ = std::move(mesh);
    hasOwnMesh_ = true;
    shapeChanged();
}

void MeshCollider::setRecipe(const MeshRecipe& recipe) {
    recipe_ = recipe;
    recipeBuilt_ = false;
    shapeChanged();
}

// The result points into own_, the source component or fromRecipe_ rather than holding copies, so
// it must not outlive them or be used across a change of mesh.
ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    if (hasOwnMesh_) {
        s.vertices = &own_.vertices;
        s.indices = &own_.indices;
        return s;
    }
    for (auto& c : node().components())
        if (auto* source = dynamic_cast<const MeshSource*>(c.get())) {
            s.vertices = &source->meshVertices();
            s.indices = &source->meshIndices();
            return s;
        }
    std::string error;
    // Only a success is remembered: after a failure the next call tries again, and the shape
    // carries the reason in problem.
    if (!recipeBuilt_ && !buildRecipeMesh(recipe_, fromRecipe_, error)) {
        s.kind = ColliderShape::Kind::None;
        s.problem = error;
        return s;
    }
    recipeBuilt_ = true;
    s.vertices = &fromRecipe_.vertices;
    s.indices = &fromRecipe_.indices;
    return s;
}

void MeshCollider::describeFields(FieldVisitor& v) {
    Collider::describeFields(v);
    v.field("convex", convex_);
    recipe_.describeFields(v);
    // The visitor may have written new recipe values, so the cached mesh can no longer be relied
    // on.
    recipeBuilt_ = false;
}

void RecipeMesh::build() const {
    if (built_) return;
    // Set before the attempt, so a bad recipe is logged once and then yields an empty mesh until
    // the recipe is set or visited again.
    built_ = true;
    std::string error;
    if (buildRecipeMesh(recipe_, mesh_, error)) return;
    mesh_ = CollisionMeshData{};
    engine().log().line("RecipeMesh on '" + node().path() + "': " + error);
}

const std::vector<Vec3>& RecipeMesh::meshVertices() const {
    build();
    return mesh_.vertices;
}

const std::vector<std::uint32_t>& RecipeMesh::meshIndices() const {
    build();
    return mesh_.indices;
}

void RecipeMesh::setRecipe(const MeshRecipe& recipe) {
    recipe_ = recipe;
    built_ = false;
}

void RecipeMesh::describeFields(FieldVisitor& v) {
    recipe_.describeFields(v);
    built_ = false;
}

} // namespace tt
