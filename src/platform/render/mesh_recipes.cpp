/*
 * Builds meshes from recipe numbers. buildMesh() checks the recipe first, and the shape functions
 * rely on those limits for their divisions and indexing. Round shapes describe a profile of points
 * that revolve() sweeps about y, while boxes and grids add their vertices directly. All of them
 * collect vertices and triangles in a MeshBuilder, whose finish() fixes the winding and fills in
 * colours and tangents; turnToAxis() comes after that where the shape has an axis.
 */
#include "platform/render/mesh_recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tt {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh. Positions, normals and uv0 grow together, so one index serves all three;
// triangles stay in a separate list until finish() filters them.
class MeshBuilder {
public:
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uv0.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
    }
    // Winding is settled in finish(), from the normals.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Corners go round the edge in either direction; the split runs along the diagonal from a to
    // c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    Mesh& mesh() { return *mesh_; }

    // Front faces have their vertices' normals on the side that cross(b - a, c - a) points to.
    std::shared_ptr<Mesh> finish(const std::string& name, Vec4 colour, bool smoothNormals = false) {
        auto& p = mesh_->positions;
        std::vector<std::uint32_t> kept;
        for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
            std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
            const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
            // The cross product's length is twice the triangle's area, so this drops triangles
            // with no usable face direction.
            if (glm::length(face) < 1e-10f) continue;  // poles and hard-edge seams
            const Vec3 n = mesh_->normals[a] + mesh_->normals[b] + mesh_->normals[c];
            // On the +x box face u x v is (0,0,1) x (0,1,0) = (-1,0,0), against the normal
            // (1,0,0), so b and c change places.
            if (glm::dot(face, n) < 0.0f) std::swap(b, c);
            kept.insert(kept.end(), {a, b, c});
        }
        mesh_->subMeshes = {std::move(kept)};
        // Must follow the winding step, which reads the normals given to vertex(). Tangents come
        // later still, once triangles and normals are final.
        if (smoothNormals) mesh_->recalculateNormals();
        mesh_->colours.assign(p.size(), colour);
        mesh_->recalculateTangents();
        mesh_->name = name;
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    std::vector<std::uint32_t> indices_;
};

// Each face has four vertices of its own, so normals stay flat and edges hard. With half =
// (1,2,3), the first corner of the +x face is (1,-1,-1) * half = (1,-2,-3).
void addBoxFace(MeshBuilder& b, Vec3 half, Vec3 n, Vec3 u, Vec3 v) {
    // u runs left to right and v bottom to top as the face is seen from outside.
    const auto corner = [&](float su, float sv, Vec2 uv) { return b.vertex((n + su * u + sv * v) * half, n, uv); };
    const auto v0 = corner(-1, -1, {0, 0}), v1 = corner(1, -1, {1, 0}), v2 = corner(1, 1, {1, 1}),
               v3 = corner(-1, 1, {0, 1});
    b.quad(v0, v1, v2, v3);
}

std::shared_ptr<Mesh> box(const ShapeRecipe& r) {
    MeshBuilder b;
    const Vec3 h = r.size * 0.5f;
    addBoxFace(b, h, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    addBoxFace(b, h, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    addBoxFace(b, h, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    addBoxFace(b, h, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    addBoxFace(b, h, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    addBoxFace(b, h, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    return b.finish("box", r.colour);
}

// One ring of a shape of revolution about y: distance from the axis, height, the normal in
// the (radial, y) plane and the v coordinate. Equal neighbouring points make a hard edge.
struct ProfilePoint {
    float radial;
    float y;
    Vec2 normal;
    float v;
};

// Makes one row of segments + 1 vertices per profile point. The last column repeats the first
// one's place with u = 1 instead of 0, so the texture does not run backwards across the seam.
void revolve(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after the vertices already in the builder, so a shape may add several parts.
    const auto first = static_cast<std::uint32_t>(b.mesh().positions.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (auto& pt : profile) {
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            b.vertex({pt.radial * c, pt.y, pt.radial * s}, glm::normalize(Vec3(pt.normal.x * c, pt.normal.y, pt.normal.x * s)),
                     {static_cast<float>(i) / static_cast<float>(segments), pt.v});
        }
    }
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k)
        for (std::uint32_t i = 0; i < columns - 1; ++i) {
            // `a` is in row k and `c` straight across in row k + 1. With 24 segments a row has 25
            // vertices: k = 1, i = 2 gives a = 27 and c = 52 when first is 0.
            const std::uint32_t a = first + k * columns + i, c = a + columns;
            b.quad(a, a + 1, c + 1, c);
        }
}

// Shapes are built about y; other axes turn them (a rotation keeps the winding).
void turnToAxis(Mesh& m, int axis) {
    if (axis == 1) return;
    // A quarter turn about z takes +y to +x, and one about x takes +y to +z, so the top of the
    // shape ends on the positive side of the chosen axis.
    const Mat4 turn = axis == 0 ? glm::rotate(Mat4(1.0f), -kPi / 2, Vec3(0, 0, 1))
                                : glm::rotate(Mat4(1.0f), kPi / 2, Vec3(1, 0, 0));
    const glm::mat3 r(turn);
    for (auto& p : m.positions) p = r * p;
    for (auto& n : m.normals) n = r * n;
    // finish() made the tangents for the unturned shape, so they are made again here.
    m.recalculateTangents();
}

// A flat disc as two points, from rim to centre, both with the normal straight up or down.
std::vector<ProfilePoint> capProfile(float radius, float y, float up, float vEdge, float vCentre) {
    return {{radius, y, {0, up}, vEdge}, {0.0f, y, {0, up}, vCentre}};
}

std::shared_ptr<Mesh> cylinder(const ShapeRecipe& r) {
    MeshBuilder b;
    const float h = r.height * 0.5f;
    std::vector<ProfilePoint> profile = capProfile(r.radius, h, 1, 1, 1);
    // The profile runs from top to bottom, so the top cap has to start at its centre. Each rim
    // then occurs twice, once with the cap's normal and once with the side's, which keeps the edge
    // sharp.
    std::reverse(profile.begin(), profile.end());
    profile.push_back({r.radius, h, {1, 0}, 1});
    profile.push_back({r.radius, -h, {1, 0}, 0});
    for (auto& p : capProfile(r.radius, -h, -1, 0, 0)) profile.push_back(p);
    revolve(b, profile, r.segments);
    auto mesh = b.finish("cylinder", r.colour);
    turnToAxis(*mesh, r.axis);
    return mesh;
}

// A quarter circle from the pole down to the equator; `sign` picks the top or bottom end.
void addHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, float sign, int steps,
                   float vPole, float vEquator, bool fromPole) {
    for (int k = 0; k <= steps; ++k) {
        // Counting down starts at the equator, which lets a bottom half continue a profile coming
        // from above.
        const int j = fromPole ? k : steps - k;
        const float t = static_cast<float>(j) / static_cast<float>(steps);
        const float angle = t * kPi / 2;  // 0 at the pole
        const float s = std::sin(angle), c = std::cos(angle);
        profile.push_back({radius * s, centreY + sign * radius * c, {s, sign * c}, vPole + (vEquator - vPole) * t});
    }
}

std::shared_ptr<Mesh> sphere(const ShapeRecipe& r) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= r.rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(r.rings);
        const float theta = t * kPi;
        // On a sphere about the origin the normal is the position divided by the radius. With 12
        // rings, k = 6 is the equator, at v = 0.5.
        profile.push_back({r.radius * std::sin(theta), r.radius * std::cos(theta), {std::sin(theta), std::cos(theta)}, 1 - t});
    }
    revolve(b, profile, r.segments);
    return b.finish("sphere", r.colour);
}

std::shared_ptr<Mesh> capsule(const ShapeRecipe& r) {
    MeshBuilder b;
    // Half the length of the straight part. A height below twice the radius gives 0, so the shape
    // becomes a sphere of the full radius and not a squashed capsule.
    const float straight = std::max(0.0f, r.height * 0.5f - r.radius);
    const int steps = std::max(1, r.rings / 2);
    // Length of the profile from pole to pole; v follows it, so the texture is not stretched
    // between caps and side. Height 2 and radius 0.5 give about 2.57, with the equators at v of
    // about 0.69 and 0.31.
    const float total = 2 * straight + kPi * r.radius;
    const float vTop = 1.0f, vUpper = 1.0f - (kPi * r.radius * 0.5f) / total;
    std::vector<ProfilePoint> profile;
    addHemisphere(profile, r.radius, straight, 1, steps, vTop, vUpper, true);
    // The two equator points become neighbours in the profile, and the quads between them are the
    // straight side.
    addHemisphere(profile, r.radius, -straight, -1, steps, 0.0f, 1.0f - vUpper, false);
    revolve(b, profile, r.segments);
    auto mesh = b.finish("capsule", r.colour);
    turnToAxis(*mesh, r.axis);
    return mesh;
}

std::shared_ptr<Mesh> torus(const ShapeRecipe& r) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    // The last point repeats the first with v = 1, closing the tube. Radius 0.5 and tubeRadius 0.2
    // put the points between 0.3 and 0.7 from the axis.
    for (int k = 0; k <= r.rings; ++k) {
        const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(r.rings);
        profile.push_back({r.radius + r.tubeRadius * std::cos(t), r.tubeRadius * std::sin(t),
                           {std::cos(t), std::sin(t)}, static_cast<float>(k) / static_cast<float>(r.rings)});
    }
    revolve(b, profile, r.segments);
    auto mesh = b.finish("torus", r.colour);
    turnToAxis(*mesh, r.axis);
    return mesh;
}

float hash01(int x, int z, int seed) {
    // Unsigned arithmetic wraps on overflow, so negative cells and seeds are well defined and
    // repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float z, int seed) {
    // Floor, not truncation, keeps cells even across zero: x = -0.25 lies in cell -1 with tx =
    // 0.75.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = x - fx, tz = z - fz;
    // The easing is flat at both ends of a cell, so slopes meet without creases at cell borders.
    const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const float a = hash01(ix, iz, seed), b = hash01(ix + 1, iz, seed);
    const float c = hash01(ix, iz + 1, seed), d = hash01(ix + 1, iz + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

float hills(float x, float z, const ShapeRecipe& r) {
    float sum = 0, weight = 0, amplitude = 1, f = r.frequency;
    for (int octave = 0; octave < 3; ++octave) {
        sum += amplitude * valueNoise(x * f, z * f, r.seed + octave * 101);
        weight += amplitude;
        amplitude *= 0.45f;
        f *= 2.1f;
    }
    // The amplitudes 1, 0.45 and 0.2025 add up to 1.6525; dividing by that keeps the result in
    // 0..1.
    return sum / weight;
}

std::shared_ptr<Mesh> grid(const ShapeRecipe& r, bool withHeights) {
    MeshBuilder b;
    const int cx = r.segments, cz = r.rings;
    for (int k = 0; k <= cz; ++k)
        for (int i = 0; i <= cx; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cx), v = static_cast<float>(k) / static_cast<float>(cz);
            const float x = (u - 0.5f) * r.size.x, z = (v - 0.5f) * r.size.z;
            float y = 0.0f;
            if (withHeights) {
                // Row-major like the vertices; checkRecipe() has matched the list's length to the
                // grid, so the index is in range.
                const auto index = static_cast<std::size_t>(k * (cx + 1) + i);
                const float h = !r.heights.empty() ? r.heights[index] : (r.frequency > 0 ? hills(x, z, r) : 0.0f);
                y = h * r.size.y;
            }
            // For a heightfield this normal only makes finish() wind the triangles upwards; smooth
            // normals then replace it.
            b.vertex({x, y, z}, {0, 1, 0}, {u, v});
        }
    const auto columns = static_cast<std::uint32_t>(cx + 1);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(cz); ++k)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cx); ++i) {
            const std::uint32_t a = k * columns + i;
            b.quad(a, a + 1, a + columns + 1, a + columns);
        }
    return b.finish(withHeights ? "heightfield" : "plane", r.colour, withHeights);
}

std::string checkRecipe(const ShapeRecipe& r) {
    if (!isRecipeShape(r.shape)) return "unknown mesh shape '" + r.shape + "'";
    if (r.segments < 3 && r.shape != "plane" && r.shape != "heightfield" && r.shape != "box")
        return "segments must be at least 3";
    if (r.segments < 1 || r.rings < 1) return "segments and rings must be at least 1";
    // The cap also keeps the int product below small: at most 1025 * 1025 = 1050625.
    if (r.segments > 1024 || r.rings > 1024) return "segments and rings must be at most 1024";
    if (r.rings < 3 && (r.shape == "torus")) return "rings must be at least 3";
    if (r.rings < 2 && (r.shape == "sphere" || r.shape == "capsule")) return "rings must be at least 2";
    // Checked for every shape, so even a box is refused with a radius of 0.
    if (r.radius <= 0 || r.height < 0 || r.tubeRadius <= 0) return "radius, height and tubeRadius must be positive";
    if (r.axis < 0 || r.axis > 2) return "axis must be 0 (x), 1 (y) or 2 (z)";
    if (r.shape == "heightfield" && !r.heights.empty() &&
        r.heights.size() != static_cast<std::size_t>((r.segments + 1) * (r.rings + 1)))
        return "heightfield needs (segments+1)*(rings+1) = " + std::to_string((r.segments + 1) * (r.rings + 1)) +
               " heights, not " + std::to_string(r.heights.size());
    return {};
}

} // namespace

// Keep in step with buildMesh(): a name listed here without a branch there would come out as a
// plane.
bool isRecipeShape(const std::string& shape) {
    for (const char* s : {"box", "cylinder", "capsule", "sphere", "torus", "plane", "heightfield"})
        if (shape == s) return true;
    return false;
}

std::shared_ptr<Mesh> buildMesh(const ShapeRecipe& recipe, std::string& error) {
    // Also empties `error` when the recipe passes.
    error = checkRecipe(recipe);
    if (!error.empty()) return nullptr;
    if (recipe.shape == "box") return box(recipe);
    if (recipe.shape == "cylinder") return cylinder(recipe);
    if (recipe.shape == "capsule") return capsule(recipe);
    if (recipe.shape == "sphere") return sphere(recipe);
    if (recipe.shape == "torus") return torus(recipe);
    return grid(recipe, recipe.shape == "heightfield");
}

} // namespace tt
