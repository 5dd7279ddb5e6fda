/*
 * Reads a mesh from a block of bytes, front to back, through a cursor that refuses to go past the
 * end. The arrays must be taken in the order they are stored, since each starts where the last one
 * stopped. Once everything has been read, the mesh is validated and its missing normals and
 * tangents are worked out. Numbers are copied as they stand, so the machine must share the file's
 * byte order.
 */
#include "platform/render/mesh_binary.h"

#include <cstdint>
#include <cstring>

namespace tt {

namespace {

constexpr char kMagic[8] = {'T', 'T', 'M', 'E', 'S', 'H', '0', '1'};
constexpr std::uint32_t kNormals = 1, kUv0 = 2;

// Refers to the caller's bytes without owning them. `at` never passes the end, so the subtractions
// below can't wrap round.
struct Cursor {
    const std::vector<char>& bytes;
    std::size_t at = 0;
    bool take(void* out, std::size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }
    // Dividing the bytes left by the element size avoids the overflow that multiplying a large
    // count could cause.
    template <class T>
    bool array(std::vector<T>& out, std::size_t count) {
        // Checked against what is left before the vector grows: a bad count asks for no memory.
        if ((bytes.size() - at) / sizeof(T) < count) return false;
        out.resize(count);
        return take(out.data(), count * sizeof(T));
    }
};

} // namespace

std::shared_ptr<Mesh> readBinaryMesh(const std::vector<char>& bytes, const std::string& name, std::string& error) {
    static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8, "mesh arrays are read as packed floats");
    Cursor c{bytes};
    char magic[8];
    std::uint32_t header[3] = {0, 0, 0};
    if (!c.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        error = "not a mesh file (no TTMESH01 mark)";
        return nullptr;
    }
    // An unknown flag could stand for an array this reader can't skip, which would shift
    // everything after it, so it is refused.
    if (!c.take(header, sizeof header) || (header[2] & ~(kNormals | kUv0)) != 0) {
        error = "mesh header cut short or with unknown attributes";
        return nullptr;
    }
    const std::uint32_t vertices = header[0], subMeshes = header[1], flags = header[2];
    if (subMeshes == 0) {
        error = "mesh file with no sub-mesh";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<std::uint32_t> counts;
    bool ok = c.array(counts, subMeshes) && c.array(mesh->positions, vertices);
    if (ok && (flags & kNormals)) ok = c.array(mesh->normals, vertices);
    if (ok && (flags & kUv0)) ok = c.array(mesh->uv0, vertices);
    mesh->subMeshes.resize(subMeshes);
    for (std::uint32_t s = 0; ok && s < subMeshes; ++s) ok = c.array(mesh->subMeshes[s], counts[s]);
    // The bytes must be used up exactly. One triangle with 3 vertices and no flags takes 20 + 4 +
    // 36 + 12 = 72 bytes.
    if (!ok || c.at != bytes.size()) {
        error = ok ? "mesh file longer than its header says" : "mesh file shorter than its header says";
        return nullptr;
    }
    // Has to come before the recalculation below, which uses the indices unchecked.
    if (auto fault = mesh->validate(); !fault.empty()) {
        error = fault;
        return nullptr;
    }
    if (mesh->normals.empty()) mesh->recalculateNormals();
    // The format holds no tangents, so they are derived here, from the normals settled just above.
    // Without uv0 they stay empty.
    if (mesh->tangents.empty()) mesh->recalculateTangents();
    return mesh;
}

} // namespace tt
