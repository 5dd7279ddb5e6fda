/*
 * Turns meshes and pictures into GL buffers and textures on first request, and hands back the
 * cached objects after that. The caches are keyed by the asset's raw address, and a weak_ptr in
 * each entry tells whether that address still belongs to the asset it was made for. A lookup
 * replaces a stale entry on the spot, while collect() sweeps out the entries nobody asks for any
 * more. The constructor, destructor and lookups all issue GL calls, so the GL context must be
 * current for the object's whole life.
 */
#include "platform/render/device/gpu_resources.h"

#include <algorithm>
#include <string>

#include "platform/render/device/gl_info.h"
#include "platform/render/shadow_outline.h"

namespace tt {

namespace {

// The count must agree with the insert order in interleave() and the sizes table in upload(): 3 +
// 3 + 4 + 2 + 2 + 4 = 18 floats, a stride of 72 bytes.
constexpr int kFloatsPerVertex = 18;  // position 3, normal 3, tangent 4, uv0 2, uv1 2, colour 4

// Positions set the vertex count. Any other attribute array may be empty or too short: each
// missing element gets a fallback, so every vertex still fills its 18 floats.
std::vector<float> interleave(const Mesh& m) {
    std::vector<float> out;
    out.reserve(m.vertexCount() * kFloatsPerVertex);
    const auto pick = [](const auto& values, std::size_t i, auto fallback) { return values.size() > i ? values[i] : fallback; };
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
        const Vec3 p = m.positions[i];
        const Vec3 n = pick(m.normals, i, Vec3(0, 1, 0));
        const Vec4 t = pick(m.tangents, i, Vec4(1, 0, 0, 1));
        const Vec2 a = pick(m.uv0, i, Vec2(0.0f));
        const Vec2 b = pick(m.uv1, i, Vec2(0.0f));
        // Vertex colours are authored for the display; lighting wants them linear, once, here.
        const Vec4 shown = pick(m.colours, i, Vec4(1.0f));
        // Negative channels are raised to zero first because pow of a negative base is undefined.
        // A channel of 0.5 becomes about 0.22; alpha is coverage, not light, and passes unchanged.
        const Vec3 linear = glm::pow(glm::max(Vec3(shown), Vec3(0.0f)), Vec3(2.2f));
        const Vec4 c(linear, shown.w);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, t.z, t.w, a.x, a.y, b.x, b.y, c.x, c.y, c.z, c.w});
    }
    return out;
}

// About one shadow-map texel at the levels' shadow distance: the sun's outline of a bike loses
// two thirds of its triangles and none of its shape.
constexpr float kShadowCell = 0.04f;

// Joins the sub-meshes' indices into one buffer and notes where each starts: lists of 6 and 3
// indices give ranges {6, byte 0} and {3, byte 24}. An empty list still gets a range, so range
// numbers match sub-mesh numbers. The element buffer binding is recorded in the bound vertex
// array, so the caller must bind the right one first.
GLuint uploadIndices(const std::vector<std::vector<std::uint32_t>>& subMeshes, std::vector<GpuMesh::Range>& ranges) {
    std::vector<std::uint32_t> indices;
    for (auto& s : subMeshes) {
        ranges.push_back({static_cast<GLsizei>(s.size()), indices.size() * sizeof(std::uint32_t)});
        indices.insert(indices.end(), s.begin(), s.end());
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return buffer;
}

GpuMesh upload(const Mesh& m) {
    GpuMesh g;
    m.bounds(g.boundsMin, g.boundsMax);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    const auto data = interleave(m);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 4, 2, 2, 4};
    std::size_t offset = 0;
    // Offsets are counted in floats and turned into bytes at the call: the six attributes start at
    // bytes 0, 12, 24, 40, 48 and 56.
    for (GLuint attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    g.indices = uploadIndices(m.subMeshes, g.subMeshes);

    // The shadow pass needs positions alone, so this second vertex array reads attribute 0 from
    // the same buffer with the same stride. The outline's indices must therefore refer to this
    // mesh's own vertex numbering.
    glGenVertexArrays(1, &g.shadowVao);
    glBindVertexArray(g.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    g.shadowIndices = uploadIndices(shadowOutline(m, kShadowCell), g.shadowSubMeshes);
    // Unbinding keeps a later element buffer binding from altering this vertex array.
    glBindVertexArray(0);
    return g;
}

// The handles are not zeroed, so the caller must erase or overwrite the entry straight afterwards
// or the names would be deleted twice.
void release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vertices);
    glDeleteBuffers(1, &g.indices);
    glDeleteBuffers(1, &g.shadowIndices);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteVertexArrays(1, &g.shadowVao);
}

} // namespace

GpuResources::GpuResources(bool lean) : lean_(lean) {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sharper ground at grazing angles; a software rasteriser pays too much for it (its filter
    // takes seconds to build, whatever the shading).
    if (!softwareGl() && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        float most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Capped at 8 even where the driver offers more. Without the extension the value stays 1
        // and texture() leaves the parameter alone.
        anisotropy_ = std::min(8.0f, most);
    }
}

GpuResources::~GpuResources() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& cache : textures_)
        for (auto& [key, e] : cache) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

// The mesh must not be null, since it is dereferenced for the upload. The returned reference
// survives later insertions, as unordered_map does not move its elements, but ends when the entry
// is erased.
const GpuMesh& GpuResources::mesh(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh.get());
    // An expired owner locks to null and so never equals a live mesh, which exposes an entry left
    // by a dead mesh at the same address.
    if (it != meshes_.end() && it->second.owner.lock() == mesh) return it->second.gpu;
    if (it != meshes_.end()) release(it->second.gpu);  // an old mesh's address, reused
    auto& entry = meshes_[mesh.get()];
    entry = MeshEntry{mesh, upload(*mesh)};
    return entry.gpu;
}

GLuint GpuResources::texture(const std::shared_ptr<const TextureAsset>& texture, bool linear) {
    // A null, empty or short picture yields the white texel, so the row copies below never read
    // past the pixels. Widening before multiplying keeps large sizes from overflowing int.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
        return white_;
    // One asset used both ways gets two separate textures, one in each cache.
    auto& cache = textures_[linear ? 1 : 0];
    auto it = cache.find(texture.get());
    if (it != cache.end() && it->second.owner.lock() == texture) return it->second.id;
    if (it != cache.end()) glDeleteTextures(1, &it->second.id);
    // The asset's rows run from the top; GL's from the bottom, where v = 0 is.
    const std::size_t row = static_cast<std::size_t>(texture->width) * 4;
    std::vector<std::uint8_t> flipped(texture->rgba.size());
    // Row y goes to row height - 1 - y: in a picture four rows high, row 0 lands in row 3.
    for (int y = 0; y < texture->height; ++y)
        std::copy_n(texture->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(texture->height - 1 - y)));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures are stored in sRGB; for lighting the sampler hands the shader linear values.
    glTexImage2D(GL_TEXTURE_2D, 0, linear ? GL_SRGB8_ALPHA8 : GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    // Both minifying filters chosen below read mipmaps, so the chain has to exist.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, lean_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    cache[texture.get()] = TextureEntry{texture, id};
    return id;
}

void GpuResources::collect() {
    // The sweep runs on every 120th call, so a dead asset's GL objects can linger for up to that
    // many calls.
    if (++framesSinceCollect_ < 120) return;
    framesSinceCollect_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& cache : textures_)
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
}

} // namespace tt
