/*
 * Draws a scene through its chosen camera into a given framebuffer. Each draw() gathers the
 * enabled mesh renderers into a list of items and a list of shadow casters, fills the shadow map
 * from the casters if the sun casts shadows, then draws opaque items, the sky and transparent
 * items in that order. The mesh and sky programs take sky, sun and fog values from the same
 * helper. The lists are members that are refilled each time, and they hold plain pointers to
 * materials and GPU meshes that must stay alive until the draw ends. init() must have succeeded
 * first.
 */
#include "platform/render/device/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/device/gpu_resources.h"
#include "platform/render/device/shaders.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_history.h"

namespace tt {

namespace {

// Drops alpha, so callers that need it must put it back. Negative channels are clamped because pow
// is undefined for them.
Vec3 linear(Vec4 c) { return glm::pow(glm::max(Vec3(c), Vec3(0.0f)), Vec3(2.2f)); }

// Returns the enabled component that `better` prefers, or null if there is none. On a tie the one
// found first stays, so a predicate that is always false simply picks the first.
template <class T>
T* firstLive(Scene& scene, auto better) {
    T* best = nullptr;
    for (auto& top : scene.root().children())
        for (T* c : top->getInChildren<T>())
            if (c->enabled() && (!best || better(*c, *best))) best = c;
    return best;
}

// Whether a box, put in the world by `model`, can show through `viewProjection`.
bool mayShow(const Mat4& viewProjection, const Mat4& model, Vec3 lo, Vec3 hi) {
    // The corners are tested in clip space, without dividing by w, so corners behind the eye need
    // no special case. The box is rejected only when all eight lie beyond the same plane; one that
    // passes may still be out of view, but a visible one is not dropped.
    const Mat4 m = viewProjection * model;
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z.
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec4 c = m * Vec4(corner, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

} // namespace

bool ScenePass::init(shaders::Shading shading, int shadowMapSize, std::string& error) {
    if (!mesh_.build("mesh", shaders::meshVertex(), shaders::meshFragment(shading), error)) return false;
    if (!shadow_.build("shadow", shaders::shadowVertex(), shaders::shadowFragment(), error)) return false;
    if (!sky_.build("sky", shaders::skyVertex(), shaders::skyFragment(shading), error)) return false;
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes; the sky uses this one.
    glGenVertexArrays(1, &emptyVao_);
    if (!shadowMap_.init(shadowMapSize)) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    fallback_.name = "default";
    fallback_.colour = Vec4(0.8f, 0.8f, 0.8f, 1.0f);
    return true;
}

// Builds one item per material slot, so the materials, not the sub-meshes, decide how many there
// are. With a pose history the matrices are those for `alpha`; without one, the nodes' current
// ones.
void ScenePass::collect(Scene& scene, const PoseHistory* poses, float alpha, const View& view, GpuResources& gpu) {
    items_.clear();
    casters_.clear();
    for (auto& top : scene.root().children()) {
        for (MeshRenderer* r : top->getInChildren<MeshRenderer>()) {
            if (!r->enabled()) continue;
            const MeshFilter* filter = r->node().get<MeshFilter>();
            MeshPtr mesh = filter ? filter->sharedMesh() : nullptr;
            if (!mesh || mesh->subMeshCount() == 0 || mesh->vertexCount() == 0) continue;
            // Items keep this entry's address. The cache's map does not move its elements as it
            // grows, so uploads for later renderers leave it valid.
            const GpuMesh& gpuMesh = gpu.mesh(mesh);
            const Mat4 model = poses ? poses->drawMatrix(r->node(), alpha) : r->node().localToWorld();
            // Sorting uses the middle of the bounds, since a node's origin may lie far from its
            // geometry.
            const Vec3 centre = Vec3(model * Vec4((gpuMesh.boundsMin + gpuMesh.boundsMax) * 0.5f, 1.0f));
            const float distance = glm::length(centre - view.position);
            // A renderer without materials still gets one slot, drawn with the fallback material,
            // as is any slot whose asset is missing.
            const std::size_t slots = std::max<std::size_t>(1, r->materials.size());
            const std::size_t firstItem = items_.size();
            for (std::size_t j = 0; j < slots; ++j) {
                const Material* material = j < r->materials.size() && r->materials[j].asset ? r->materials[j].asset.get() : &fallback_;
                const int subMesh = mesh->subMeshForSlot(static_cast<int>(j));
                items_.push_back({model, &gpuMesh, subMesh, material, r->receiveShadows, distance});
            }
            if (r->castShadows) addCasters(firstItem);
        }
    }
}

// Merges neighbouring index ranges into single draw calls. A range of 6 indices at byte 0 ends at
// 4 * 6 = 24, so a following range of 3 at byte 24 joins it and one call draws 9. Both must agree
// on doubleSided, since culling cannot change within a call.
void ScenePass::addCasters(std::size_t firstItem) {
    // Only this renderer's casters may be joined; a piece left out in between breaks the run,
    // since the next one no longer starts where the last ends.
    const std::size_t firstCaster = casters_.size();
    for (std::size_t i = firstItem; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const auto& range = item.mesh->shadowSubMeshes[static_cast<std::size_t>(item.subMesh)];
        // Transparent and unlit materials cast no shadow, and the coarser outline may leave a
        // sub-mesh with no triangles at all.
        if (item.material->transparent || item.material->unlit || range.count == 0) continue;
        const bool doubleSided = item.material->doubleSided;
        if (casters_.size() > firstCaster) {
            Caster& last = casters_.back();
            const std::size_t lastEnd = last.firstByte + sizeof(std::uint32_t) * static_cast<std::size_t>(last.count);
            if (last.doubleSided == doubleSided && lastEnd == range.firstByte) {
                last.count += range.count;
                continue;
            }
        }
        casters_.push_back({item.model, item.mesh, range.firstByte, range.count, doubleSided});
    }
}

void ScenePass::drawShadows(const Sun& sun, const View& view, float aspect) {
    // The tangent of half the field of view: 60 degrees gives about 0.577.
    const float tanHalf = std::tan(glm::radians(view.camera->fieldOfView) * 0.5f);
    shadowMap_.fit(view.position, view.forward, tanHalf, aspect, view.camera->nearClip, sun.distance, sun.towards);
    shadowMap_.beginPass();
    shadow_.use();
    shadow_.set("uLightViewProjection", shadowMap_.viewProjection());
    // The sun sees the same winding as the camera: only faces turned to it can be nearest to it,
    // so the ones turned away are left out, unless the material shows both sides.
    bool culling = true, mirrored = false;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (const Caster& item : casters_) {
        // Casters are tested against the light's volume, not the camera's, so an object outside
        // the picture can still throw its shadow into it.
        if (!mayShow(shadowMap_.viewProjection(), item.model, item.mesh->boundsMin, item.mesh->boundsMax)) continue;
        // Equality means the current state is the wrong one: a double-sided caster while culling
        // is on, or a single-sided one while it is off. Only then is GL switched.
        if (item.doubleSided == culling) {
            culling = !culling;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // A scale of (-1, 1, 1) has determinant -1 and reverses the triangles' order on screen, so
        // the front face is swapped to match.
        const bool flips = glm::determinant(glm::mat3(item.model)) < 0.0f;
        if (flips != mirrored) glFrontFace((mirrored = flips) ? GL_CCW : GL_CW);
        shadow_.set("uModel", item.model);
        glBindVertexArray(item.mesh->shadowVao);
        glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(item.firstByte));
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    shadowMap_.endPass();
}

// Both callers make the program current first. The camera's colours are converted here; the sun's
// colour is already linear when draw() fills it in.
void ScenePass::setEnvironment(GlProgram& p, const View& view, const Sun& sun) {
    const Camera& cam = *view.camera;
    p.set("uSkyTop", linear(cam.skyTop));
    p.set("uSkyHorizon", linear(cam.skyHorizon));
    p.set("uGround", linear(cam.groundColour));
    p.set("uSunDirection", sun.towards);
    p.set("uSunColour", sun.colour);
    p.set("uFogColour", linear(cam.effectiveFogColour()));
    p.set("uFogRange", Vec2(cam.fogStart, cam.fogEnd));
    p.set("uFog", cam.fog ? 1 : 0);
}

void ScenePass::drawItems(const std::vector<const Item*>& items, const View& view, const Sun& sun, float time,
                          GpuResources& gpu) {
    mesh_.use();
    setEnvironment(mesh_, view, sun);
    mesh_.set("uViewProjection", view.viewProjection);
    mesh_.set("uCameraPosition", view.position);
    mesh_.set("uTime", time);
    mesh_.set("uAmbient", sun.ambient);
    mesh_.set("uLightViewProjection", shadowMap_.viewProjection());
    mesh_.set("uShadowStrength", sun.strength);
    mesh_.set("uShadowTexel", 1.0f / static_cast<float>(shadowMap_.size()));
    mesh_.set("uShadowWorldTexel", shadowMap_.worldTexel());
    mesh_.set("uShadowDistance", sun.distance);
    mesh_.set("uTexture", 0);
    mesh_.set("uShadowMap", 1);
    // Unit 0 must be active again before the loop: gpu.texture() binds whatever it uploads to the
    // active unit and would otherwise displace the shadow map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);

    // Tracks what GL and the program already hold, so that only changes are sent. The starting
    // null and -1 force the first item to set everything, whatever an earlier call left behind.
    const Material* current = nullptr;
    int currentShadows = -1;
    bool currentMirrored = false;
    // Has to match currentMirrored = false; the previous list may have ended on a mirrored item.
    glFrontFace(GL_CW);
    for (const Item* item : items) {
        const Material& m = *item->material;
        if (&m != current) {
            current = &m;
            mesh_.set("uColour", Vec4(linear(m.colour), m.colour.w));
            mesh_.set("uTiling", m.tiling);
            mesh_.set("uOffset", m.offset);
            mesh_.set("uVertexColours", m.vertexColours ? 1 : 0);
            mesh_.set("uUnlit", m.unlit ? 1 : 0);
            mesh_.set("uTransparent", m.transparent ? 1 : 0);
            mesh_.set("uEmissive", m.emissive);
            // Maps roughness to a specular exponent on a power-of-two scale: 0 gives 2048, 0.5
            // gives 64 and 1 gives 2.
            mesh_.set("uShininess", std::exp2(1.0f + 10.0f * (1.0f - m.roughness)));
            mesh_.set("uSpecular", m.specular);
            mesh_.set("uRipple", m.ripple);
            glBindTexture(GL_TEXTURE_2D, gpu.texture(m.texture, true));
            if (m.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
        }
        const int shadows = sun.shadows && item->receiveShadows ? 1 : 0;
        if (shadows != currentShadows) mesh_.set("uShadows", currentShadows = shadows);
        const glm::mat3 linearPart(item->model);
        // A mirroring scale turns the winding over.
        const bool mirrored = glm::determinant(linearPart) < 0.0f;
        if (mirrored != currentMirrored) glFrontFace((currentMirrored = mirrored) ? GL_CCW : GL_CW);
        mesh_.set("uModel", item->model);
        // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2,
        // 1, 1) multiplies normals by (0.5, 1, 1).
        mesh_.set("uNormalMatrix", glm::transpose(glm::inverse(linearPart)));
        const auto& range = item->mesh->subMeshes[static_cast<std::size_t>(item->subMesh)];
        glBindVertexArray(item->mesh->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.firstByte));
    }
}

// Runs after the opaque items so that their depth hides the covered sky, and before the
// transparent ones so that they blend over it.
void ScenePass::drawSky(const View& view, const Sun& sun) {
    sky_.use();
    setEnvironment(sky_, view, sun);
    sky_.set("uInverseViewProjection", glm::inverse(view.viewProjection));
    // GL_LEQUAL admits fragments at exactly the cleared depth of 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // No vertex buffer is bound; the shader has to make its three corners from the vertex number
    // alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Returns false, with the target untouched, when no enabled camera exists. Otherwise the enabled
// camera with the greatest depth is used.
bool ScenePass::draw(Scene& scene, const PoseHistory* poses, float alpha, GLuint target, int width, int height,
                     GpuResources& gpu) {
    Camera* camera = firstLive<Camera>(scene, [](const Camera& a, const Camera& b) { return a.depth > b.depth; });
    if (!camera) return false;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    View view;
    view.camera = camera;
    const Mat4 cameraToWorld = poses ? poses->drawMatrix(camera->node(), alpha) : camera->node().localToWorld();
    view.view = camera->viewMatrix(cameraToWorld);
    view.projection = camera->projectionMatrix(aspect);
    view.viewProjection = view.projection * view.view;
    // Column 3 of the matrix is the camera's position and column 2 its +z axis, the viewing
    // direction; normalising removes any scale.
    view.position = Vec3(cameraToWorld[3]);
    view.forward = glm::normalize(Vec3(cameraToWorld[2]));

    Sun sun;
    if (Light* light = firstLive<Light>(scene, [](const Light&, const Light&) { return false; })) {
        // The light's forward is the way its rays travel, so the direction towards the sun is its
        // opposite.
        sun.towards = -glm::normalize(light->node().forward());
        sun.colour = linear(light->colour) * light->intensity;
        sun.ambient = light->ambientIntensity;
        sun.shadows = light->shadows && light->shadowStrength > 0.0f;
        sun.strength = light->shadowStrength;
        sun.distance = std::max(light->shadowDistance, 5.0f);
    } else {
        sun.towards = glm::normalize(sun.towards);
    }

    // Has to come before the shadow pass, which draws the casters gathered here.
    collect(scene, poses, alpha, view, gpu);
    if (sun.shadows) drawShadows(sun, view, aspect);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so writes must be on or the old depth would survive.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces wind clockwise in the picture, which shows +x to the right of +z.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const Vec4 clear = camera->skyHorizon;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // These lists point into items_, which must not change until both have been drawn.
    opaque_.clear();
    transparent_.clear();
    for (const Item& item : items_) {
        if (!mayShow(view.viewProjection, item.model, item.mesh->boundsMin, item.mesh->boundsMax)) continue;
        (item.material->transparent ? transparent_ : opaque_).push_back(&item);
    }
    // Grouping by material address saves uniform and texture changes; within a group, near items
    // go first so that depth testing can discard what they hide.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) {
        if (a->material != b->material) return a->material < b->material;
        return a->distance < b->distance;
    });
    // Blending needs the farthest first. Slots of one renderer share a distance, and the stable
    // sort keeps them in slot order from frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });

    const float time = scene.engine().time().time();
    drawItems(opaque_, view, sun, time, gpu);
    drawSky(view, sun);
    glEnable(GL_BLEND);
    // Alpha is blended with a source factor of one so that an opaque target stays opaque: 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depth but do not write their own, so
    // they cannot cut out one another.
    glDepthMask(GL_FALSE);
    drawItems(transparent_, view, sun, time, gpu);
    // Depth writes come back on, and blending, culling and winding return to GL's defaults for
    // whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return true;
}

} // namespace tt
