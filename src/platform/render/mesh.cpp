/*
 * Works out data that follows from a mesh's vertex and index arrays: triangle counts, smooth
 * normals, tangents and bounds, along with a check that the arrays agree. The recalculating
 * methods index the arrays without range checks, so validate() has to pass first. Normals must be
 * in place before tangents, which are built at right angles to them.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <limits>

namespace tt {

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    // Three indices make a triangle; the division drops an unfinished one at the end of a
    // sub-mesh.
    for (auto& s : subMeshes) n += s.size() / 3;
    return n;
}

namespace {
template <class T>
bool sizeFits(const std::vector<T>& attribute, std::size_t vertices) {
    return attribute.empty() || attribute.size() == vertices;
}
} // namespace

std::string Mesh::validate() const {
    const std::size_t n = positions.size();
    const std::pair<const char*, bool> attributes[] = {
        {"normals", sizeFits(normals, n)}, {"tangents", sizeFits(tangents, n)}, {"uv0", sizeFits(uv0, n)},
        {"uv1", sizeFits(uv1, n)},         {"colours", sizeFits(colours, n)}};
    for (auto& [label, fits] : attributes)
        if (!fits) return std::string(label) + " must have one entry per position (" + std::to_string(n) + ")";
    // Indices are unsigned, so only the upper limit needs checking. With 4 vertices, index 4 is
    // already out of range.
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        if (subMeshes[s].size() % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " has " + std::to_string(subMeshes[s].size()) +
                   " indices, not a whole number of triangles";
        for (auto index : subMeshes[s])
            if (index >= n)
                return "sub-mesh " + std::to_string(s) + " uses vertex " + std::to_string(index) + " of " +
                       std::to_string(n);
    }
    return {};
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (auto& indices : subMeshes) {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // The cross product is left at its full length, twice the triangle's area, and that is
            // what gives larger triangles more weight in the sum.
            const Vec3 faceNormal = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += faceNormal;
            normals[b] += faceNormal;
            normals[c] += faceNormal;
        }
    }
    for (auto& n : normals) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction to
        // normalise. It points up instead of becoming NaN.
        n = length > 0.0f ? n / length : Vec3(0, 1, 0);
    }
}

void Mesh::recalculateTangents() {
    if (uv0.size() != positions.size() || normals.size() != positions.size()) {
        // Tangents from an earlier call would no longer match the mesh, so they are removed rather
        // than kept.
        tangents.clear();
        return;
    }
    std::vector<Vec3> tan(positions.size(), Vec3(0.0f)), bitan(positions.size(), Vec3(0.0f));
    for (auto& indices : subMeshes) {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
            const Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            const Vec2 d1 = uv0[b] - uv0[a], d2 = uv0[c] - uv0[a];
            // Solves for the directions in which u and v grow across the triangle. With uv edges
            // (1, 0) and (0, 1) the determinant is 1, so sdir is e1 and tdir is e2. A determinant
            // near zero means the uvs have no area, and dividing by it would blow up, so that
            // triangle adds nothing.
            const float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            const Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            const Vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (auto v : {a, b, c}) {
                tan[v] += sdir;
                bitan[v] += tdir;
            }
        }
    }
    tangents.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3 n = normals[i];
        // Takes out the part of the summed tangent that lies along the normal, leaving the two
        // perpendicular.
        Vec3 t = tan[i] - n * glm::dot(n, tan[i]);
        const float length = glm::length(t);
        // The helper axis is X unless the normal already leans towards it, where the cross product
        // would come close to zero; then it is Y.
        if (length < 1e-8f) {
            // No usable uv gradient: any vector across the normal will do.
            t = std::abs(n.x) < 0.9f ? glm::normalize(glm::cross(n, Vec3(1, 0, 0)))
                                     : glm::normalize(glm::cross(n, Vec3(0, 1, 0)));
        } else {
            t /= length;
        }
        // Mirrored uvs turn the bitangent against cross(n, t), and w records that as -1.
        const float w = glm::dot(glm::cross(n, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vec4(t, w);
    }
}

void Mesh::bounds(Vec3& minCorner, Vec3& maxCorner) const {
    if (positions.empty()) {
        minCorner = maxCorner = Vec3(0.0f);
        return;
    }
    minCorner = Vec3(std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive one and give wrong
    // bounds for negative positions.
    maxCorner = Vec3(std::numeric_limits<float>::lowest());
    for (auto& p : positions) {
        minCorner = glm::min(minCorner, p);
        maxCorner = glm::max(maxCorner, p);
    }
}

} // namespace tt
