/*
 * Thins a mesh's triangle lists by grouping vertices: space is cut into cubes of side `cell`, each
 * vertex is replaced by the first one met in its cube, and triangles left with fewer than three
 * different corners are dropped. No vertex is made or moved.
 */
#include "platform/render/shadow_outline.h"

#include <cmath>
#include <unordered_map>

namespace tt {

namespace {

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Each vertex's stand-in: the first vertex met in its cell.
std::vector<std::uint32_t> standIns(const Mesh& mesh, float cell) {
    std::vector<std::uint32_t> standIn(mesh.vertexCount());
    std::unordered_map<CellKey, std::uint32_t, CellHash> first;
    first.reserve(mesh.vertexCount());
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const Vec3 p = mesh.positions[i] / cell;
        // floor and not a plain cast: a cast rounds towards zero and would join the cells on both
        // sides of 0, where -0.4 belongs to cell -1 and 0.4 to cell 0.
        const CellKey key{static_cast<std::int64_t>(std::floor(p.x)), static_cast<std::int64_t>(std::floor(p.y)),
                          static_cast<std::int64_t>(std::floor(p.z))};
        standIn[i] = first.try_emplace(key, static_cast<std::uint32_t>(i)).first->second;
    }
    return standIn;
}

} // namespace

std::vector<std::vector<std::uint32_t>> shadowOutline(const Mesh& mesh, float cell) {
    // Written as a negation so that NaN fails too; an unusable cell size gives back the full
    // lists.
    if (!(cell > 0.0f) || !std::isfinite(cell)) return mesh.subMeshes;
    const std::vector<std::uint32_t> standIn = standIns(mesh, cell);
    std::vector<std::vector<std::uint32_t>> out;
    out.reserve(mesh.subMeshes.size());
    for (const auto& triangles : mesh.subMeshes) {
        // Added before its triangles are looked at, so a sub-mesh that collapses completely still
        // holds its place with an empty list.
        auto& kept = out.emplace_back();
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            if (triangles[t] >= standIn.size() || triangles[t + 1] >= standIn.size() || triangles[t + 2] >= standIn.size())
                continue;  // a broken index: the mesh's validation reports it
            const std::uint32_t a = standIn[triangles[t]], b = standIn[triangles[t + 1]], c = standIn[triangles[t + 2]];
            if (a == b || b == c || a == c) continue;
            kept.insert(kept.end(), {a, b, c});
        }
    }
    return out;
}

} // namespace tt
