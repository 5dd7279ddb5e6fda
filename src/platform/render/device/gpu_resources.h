#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace tt {

// A mesh on the GPU: one interleaved vertex buffer, one index buffer, a range per sub-mesh.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    struct Range {
        GLsizei count = 0;
        std::size_t firstByte = 0;
    };
    std::vector<Range> subMeshes;
    // The sun's pass draws a coarser outline of the same vertices, with its own index ranges.
    GLuint shadowVao = 0, shadowIndices = 0;
    std::vector<Range> shadowSubMeshes;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// Uploads meshes and textures on first use and lets them go once nothing holds the asset.
class GpuResources {
public:
    // Lean: bilinear rather than trilinear filtering, for renderers without a GPU.
    explicit GpuResources(bool lean);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& mesh(const MeshPtr& mesh);
    // `linear`: sampled as linear light for lit surfaces; otherwise as stored, for the 2D layer.
    GLuint texture(const std::shared_ptr<const TextureAsset>& texture, bool linear);
    GLuint whiteTexture() const { return white_; }
    // Frees what belongs to assets that are gone; call once a frame.
    void collect();

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const TextureAsset> owner;
        GLuint id = 0;
    };
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const TextureAsset*, TextureEntry> textures_[2];  // as stored, linear
    GLuint white_ = 0;
    bool lean_;
    float anisotropy_ = 1.0f;
    int framesSinceCollect_ = 0;
};

} // namespace tt
