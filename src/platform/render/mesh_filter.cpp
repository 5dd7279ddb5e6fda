/*
 * Finds the mesh a node shows and hands its vertices and indices to colliders. A recipe is turned
 * into a mesh once, on awake or on the first request for the mesh, whichever comes first; numbers
 * changed after that have no effect. The asset library is asked before anything is built, so a
 * second component with equal numbers gets the first one's mesh.
 */
#include "platform/render/mesh_filter.h"

#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace tt {

void MeshFilter::describeFields(FieldVisitor& f) {
    f.field("mesh", mesh);
    f.field("recipe", recipe);
    f.field("size", size);
    f.field("radius", radius);
    f.field("height", height);
    f.field("tubeRadius", tubeRadius);
    f.field("segments", segments);
    f.field("rings", rings);
    f.field("axis", axis);
    f.field("colour", colour);
    f.field("heights", heights);
    f.field("seed", seed);
    f.field("frequency", frequency);
}

void MeshFilter::awake() { buildRecipe(); }

ShapeRecipe MeshFilter::recipeNumbers() const {
    ShapeRecipe r;
    r.shape = recipe;
    r.size = size;
    r.radius = radius;
    r.height = height;
    r.tubeRadius = tubeRadius;
    r.segments = segments;
    r.rings = rings;
    r.axis = axis;
    r.colour = colour;
    r.heights = heights;
    r.seed = seed;
    r.frequency = frequency;
    return r;
}

namespace {

// One library name per distinct recipe, so that equal shapes share a mesh (and its GPU copy).
std::string recipeKey(const ShapeRecipe& r) {
    std::ostringstream key;
    // Nine significant digits tell any two different floats apart, so nearly equal recipes keep
    // separate keys.
    key.precision(9);
    key << "recipe:" << r.shape << ' ' << r.size.x << ' ' << r.size.y << ' ' << r.size.z << ' ' << r.radius << ' '
        << r.height << ' ' << r.tubeRadius << ' ' << r.segments << ' ' << r.rings << ' ' << r.axis << ' ' << r.colour.x
        << ' ' << r.colour.y << ' ' << r.colour.z << ' ' << r.colour.w << ' ' << r.seed << ' ' << r.frequency;
    for (float h : r.heights) key << ' ' << h;
    return key.str();
}

} // namespace

void MeshFilter::buildRecipe() const {
    // An empty recipe returns before the flag is set, so one assigned later is still built.
    if (recipeTried_ || recipe.empty()) return;
    // Set before the attempt, so a faulty recipe is logged once and not at every request.
    recipeTried_ = true;
    auto& self = const_cast<MeshFilter&>(*this);
    const ShapeRecipe numbers = recipeNumbers();
    const std::string key = recipeKey(numbers);
    AssetLibrary& library = engine().assets();
    std::string error;
    if (library.hasKind("mesh")) {
        if (auto cached = library.get<Mesh>(key, &error)) {
            self.mesh = AssetRef<Mesh>{recipe, cached};
            return;
        }
    }
    // Overwrites `error`, so text left by the library lookup never reaches the log.
    auto built = buildMesh(numbers, error);
    if (!built) {
        engine().log().line("mesh recipe on " + node().path() + ": " + error);
        return;
    }
    library.add("mesh", key, built);
    self.mesh = AssetRef<Mesh>{recipe, built};
}

MeshPtr MeshFilter::sharedMesh() const {
    buildRecipe();
    return mesh.asset;
}

void MeshFilter::setMesh(MeshPtr newMesh) {
    recipeTried_ = true;  // a mesh set by code wins over the recipe
    // Braces evaluate left to right: the name is read before the pointer is moved from.
    mesh = AssetRef<Mesh>{newMesh ? newMesh->name : std::string(), std::move(newMesh)};
}

const std::vector<Vec3>& MeshFilter::meshVertices() const {
    auto m = sharedMesh();
    // The reference outlives the local pointer because `mesh` still holds the asset; setMesh() can
    // end that.
    return m ? m->positions : noVertices_;
}

const std::vector<std::uint32_t>& MeshFilter::meshIndices() const {
    auto m = sharedMesh();
    if (m && m->subMeshCount() == 1) return m->subMeshes.front();
    // Joined again only when the mesh pointer differs: sub-meshes of 6 and 3 indices give one list
    // of 9.
    if (m.get() != allTrianglesOf_) {
        allTriangles_.clear();
        if (m)
            for (auto& s : m->subMeshes) allTriangles_.insert(allTriangles_.end(), s.begin(), s.end());
        allTrianglesOf_ = m.get();
    }
    return allTriangles_;
}

} // namespace tt
