#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/device/gl_program.h"
#include "platform/render/device/shaders.h"
#include "platform/render/device/shadow_map.h"
#include "platform/render/material.h"

namespace tt {

class Scene;
class Camera;
class Light;
class PoseHistory;
class GpuResources;
struct GpuMesh;

// The 3D picture: the sun's shadow map, opaque meshes near to far, the sky, then transparent
// meshes far to near.
class ScenePass {
public:
    bool init(shaders::Shading shading, int shadowMapSize, std::string& error);
    // False when the scene has no enabled camera (nothing is drawn).
    // Draws into `target` (a framebuffer of width x height).
    bool draw(Scene& scene, const PoseHistory* poses, float alpha, GLuint target, int width, int height, GpuResources& gpu);

private:
    struct Item {
        Mat4 model;
        const GpuMesh* mesh;
        int subMesh;
        const Material* material;
        bool receiveShadows;
        float distance;
    };
    // What the sun's pass draws: neighbouring pieces of one mesh in one call, since depth alone
    // does not care which material they wear.
    struct Caster {
        Mat4 model;
        const GpuMesh* mesh;
        std::size_t firstByte;
        GLsizei count;
        bool doubleSided;
    };
    struct View {
        Mat4 view, projection, viewProjection;
        Vec3 position, forward;
        const Camera* camera;
    };
    struct Sun {
        Vec3 towards{0.35f, 0.8f, -0.45f};
        Vec3 colour{1.0f};
        float ambient = 1.0f;
        bool shadows = false;
        float strength = 0.85f;
        float distance = 45.0f;
    };

    void collect(Scene& scene, const PoseHistory* poses, float alpha, const View& view, GpuResources& gpu);
    void addCasters(std::size_t firstItem);
    void drawShadows(const Sun& sun, const View& view, float aspect);
    void setEnvironment(GlProgram& p, const View& view, const Sun& sun);
    void drawItems(const std::vector<const Item*>& items, const View& view, const Sun& sun, float time, GpuResources& gpu);
    void drawSky(const View& view, const Sun& sun);

    GlProgram mesh_, shadow_, sky_;
    GLuint emptyVao_ = 0;
    ShadowMap shadowMap_;
    Material fallback_;
    std::vector<Item> items_;
    std::vector<Caster> casters_;
    std::vector<const Item*> opaque_, transparent_;
};

} // namespace tt
