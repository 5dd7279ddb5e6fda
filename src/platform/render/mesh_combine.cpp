/*
 * Joins placed meshes into one by appending their vertices and shifting their indices to match. A
 * first pass over the instances finds which attributes the result needs and how much room to
 * reserve; a second transforms and copies. Throughout, each attribute in use gets exactly one
 * entry per position, because the indices address all the arrays alike.
 */
#include "platform/render/mesh_combine.h"

namespace tt {

namespace {

// Appends `source` for `count` vertices, or zeros when the source mesh lacks the attribute.
template <class T, class Convert>
void appendAttribute(std::vector<T>& out, const std::vector<T>& source, std::size_t count, Convert convert) {
    // An array that doesn't have one entry per vertex is treated as absent, which keeps the output
    // arrays the same length.
    if (source.size() == count) {
        for (const T& value : source) out.push_back(convert(value));
    } else {
        out.insert(out.end(), count, T(0.0f));
    }
}

// One mesh with the attribute is enough for the result to have it. If none has it, the array stays
// empty instead of being filled with zeros.
template <class T>
bool anyHas(const std::vector<MeshInstance>& instances, std::vector<T> Mesh::*attribute) {
    for (auto& i : instances)
        if (i.mesh && !((*i.mesh).*attribute).empty()) return true;
    return false;
}

// Leaves a zero vector as it is, where dividing by its length would give NaN.
Vec3 normalisedOrZero(Vec3 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

} // namespace

std::shared_ptr<Mesh> combineMeshes(const std::vector<MeshInstance>& instances, bool /*generateTriangleStrips*/) {
    auto out = std::make_shared<Mesh>();
    out->name = "Combined Mesh";
    // The single sub-mesh exists even when there is nothing to merge, so callers can always take
    // the front one.
    out->subMeshes.emplace_back();
    auto& triangles = out->subMeshes.front();

    const bool withNormals = anyHas(instances, &Mesh::normals);
    const bool withTangents = anyHas(instances, &Mesh::tangents);
    const bool withUv0 = anyHas(instances, &Mesh::uv0);
    const bool withUv1 = anyHas(instances, &Mesh::uv1);
    const bool withColours = anyHas(instances, &Mesh::colours);
    const auto keep = [](const auto& v) { return v; };

    std::size_t vertices = 0, indices = 0;
    for (auto& i : instances) {
        if (!i.mesh) continue;
        vertices += i.mesh->vertexCount();
        if (i.subMeshIndex >= 0 && i.subMeshIndex < i.mesh->subMeshCount())
            indices += i.mesh->subMeshes[static_cast<std::size_t>(i.subMeshIndex)].size();
    }
    out->positions.reserve(vertices);
    if (withNormals) out->normals.reserve(vertices);
    if (withTangents) out->tangents.reserve(vertices);
    if (withUv0) out->uv0.reserve(vertices);
    if (withUv1) out->uv1.reserve(vertices);
    if (withColours) out->colours.reserve(vertices);
    triangles.reserve(indices);

    for (const MeshInstance& instance : instances) {
        if (!instance.mesh) continue;
        const Mesh& mesh = *instance.mesh;
        const std::size_t count = mesh.vertexCount();
        // Must be read before this mesh's positions are appended. After a first mesh of 4 vertices
        // the base is 4, and index 2 of the second becomes 6.
        const auto base = static_cast<std::uint32_t>(out->positions.size());
        const Mat4& m = instance.transform;
        // Keeps normals perpendicular to the surface under uneven scaling: with x scaled by 2, (1,
        // 1, 0) turns into (0.5, 1, 0) before it is normalised. The transform must be invertible,
        // so no axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));

        for (const Vec3& p : mesh.positions) out->positions.push_back(Vec3(m * Vec4(p, 1.0f)));
        if (withNormals)
            appendAttribute(out->normals, mesh.normals, count, [&](Vec3 n) { return normalisedOrZero(normalMatrix * n); });
        if (withTangents)
            appendAttribute(out->tangents, mesh.tangents, count,
                            [&](Vec4 t) { return Vec4(normalMatrix * Vec3(t), t.w); });
        if (withUv0) appendAttribute(out->uv0, mesh.uv0, count, keep);
        if (withUv1) appendAttribute(out->uv1, mesh.uv1, count, keep);
        if (withColours) appendAttribute(out->colours, mesh.colours, count, keep);

        // An index outside the mesh's sub-meshes adds no triangles, though its vertices are
        // already in the result. The check matches the one in the counting pass.
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= mesh.subMeshCount()) continue;
        for (auto index : mesh.subMeshes[static_cast<std::size_t>(instance.subMeshIndex)])
            triangles.push_back(base + index);
    }
    return out;
}

} // namespace tt
