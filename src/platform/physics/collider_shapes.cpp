/*
 * Turns a collider description and a world scale into a Bullet shape together with the volume,
 * centroid, inertia and inner radius that go with it. One entry point clears the result and picks
 * a builder by kind; boxes, spheres and capsules use closed formulas, while convex meshes are
 * integrated over their hull. Inertia is for unit density, so mass equals volume, and is taken
 * about the centroid. Triangle meshes get no volume, and their arrays stay in the result because
 * the Bullet shape reads them in place.
 */
#include "platform/physics/collider_shapes.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace tt::physics_detail {

namespace {

constexpr btScalar kPi = 3.14159265358979f;
// Lower limit for box sides and for sphere and capsule radii, so that a zero size or scale still
// gives a shape with some volume.
constexpr btScalar kSmallest = 1e-4f;
// Hulls are shrunk by their margin so that the rounded shape keeps the mesh's size.
constexpr btScalar kHullMargin = 0.01f;

// Sorts the three absolute values with three swaps and returns the middle one: (3, 1, 2) becomes
// 1, 3, 2, then 1, 2, 3, and gives 2.
btScalar middleOf(btVector3 v) {
    v = v.absolute();
    btScalar a = v.x(), b = v.y(), c = v.z();
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
    return b;
}

btMatrix3x3 diagonal(btScalar x, btScalar y, btScalar z) { return btMatrix3x3(x, 0, 0, 0, y, 0, 0, 0, z); }

void buildBox(Vec3 size, Vec3 scale, BuiltShape& out) {
    // The absolute value lets mirrored nodes, with a negative scale, give the same box.
    const btVector3 full = toBt(glm::max(glm::abs(size * scale), Vec3(kSmallest)));
    out.shape = std::make_unique<btBoxShape>(full * 0.5f);
    out.volume = full.x() * full.y() * full.z();
    const btVector3 sq = full * full;
    // Solid box formula with mass equal to volume. A 2 x 1 x 1 box has volume 2 and squares (4, 1,
    // 1), so the diagonal is (2, 5, 5) * 2 / 12, about (0.33, 0.83, 0.83).
    out.inertia = diagonal(sq.y() + sq.z(), sq.x() + sq.z(), sq.x() + sq.y()) * btScalar(out.volume / 12.0f);
    out.innerRadius = middleOf(full * 0.5f);
}

// A sphere cannot be stretched, so the largest scale axis sets the radius: 0.5 at scale (1, 2, -3)
// gives 1.5.
void buildSphere(float radius, Vec3 scale, BuiltShape& out) {
    const Vec3 s = glm::abs(scale);
    const btScalar r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kSmallest);
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    const btScalar i = 0.4f * out.volume * r * r;
    out.inertia = diagonal(i, i, i);
    out.innerRadius = r;
}

// Height follows the scale along the capsule's axis, and the radius follows the larger of the
// other two, so the caps stay round under uneven scale.
void buildCapsule(float radius, float height, int axis, Vec3 scale, BuiltShape& out) {
    axis = std::clamp(axis, 0, 2);
    const Vec3 s = glm::abs(scale);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const btScalar r = std::max(std::abs(radius) * across, kSmallest);
    // Bullet wants the distance between cap centres, not the full height: height 2 with radius 0.5
    // gives 1. When the caps alone are as tall as the height or taller, this is 0 and the capsule
    // is a sphere.
    const btScalar h = std::max(std::abs(height) * s[axis] - 2.0f * r, 0.0f);  // between the cap centres
    if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, h);
    else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, h);
    else out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
    const btScalar cylinder = kPi * r * r * h;
    const btScalar caps = 4.0f / 3.0f * kPi * r * r * r;
    out.volume = cylinder + caps;
    // Cylinder plus two hemispheres, each moved out from the middle by h/2 + 3r/8.
    const btScalar along = cylinder * r * r / 2.0f + 0.4f * caps * r * r;
    // Distance from the capsule's middle to a hemisphere's centroid; for r = 1 and h = 2 it is 1 +
    // 0.375 = 1.375.
    const btScalar capOffset = h / 2.0f + 3.0f * r / 8.0f;
    // The cap term is a hemisphere's inertia about its own centroid, 83/320 of mass times r
    // squared, moved out to the capsule's middle by the parallel axis rule.
    const btScalar sideways = cylinder * (3.0f * r * r + h * h) / 12.0f +
                              caps * (83.0f / 320.0f * r * r + capOffset * capOffset);
    // Both directions across the axis share one value; only the entry for the axis itself is
    // replaced.
    btVector3 d(sideways, sideways, sideways);
    d[axis] = along;
    out.inertia = diagonal(d.x(), d.y(), d.z());
    out.innerRadius = r;
}

// Volume integrals of a closed surface, by tetrahedra from the origin, summed in double so
// that a symmetric mesh comes out symmetric.
void hullMass(const btConvexHullComputer& hull, BuiltShape& out) {
    // Running totals of volume, first moments and second moments. The shift to the centroid comes
    // only after all faces are summed.
    double volume = 0;
    double moment[3] = {0, 0, 0};
    double second[3][3] = {};
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        // Each face is cut into a fan from its first vertex a. A face a, b, c, d gives the
        // triangles abc and acd; the walk stops at the edge that returns to a.
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e->getTargetVertex() != first->getSourceVertex();
             e = e->getNextEdgeOfFace()) {
            const btVector3& b = hull.vertices[e->getSourceVertex()];
            const btVector3& c = hull.vertices[e->getTargetVertex()];
            // Signed volume of the tetrahedron from the origin to the triangle. Parts outside the
            // hull cancel between faces of opposite sign, so the origin need not lie inside.
            const double v = (double(a.x()) * (double(b.y()) * c.z() - double(b.z()) * c.y()) +
                              double(a.y()) * (double(b.z()) * c.x() - double(b.x()) * c.z()) +
                              double(a.z()) * (double(b.x()) * c.y() - double(b.y()) * c.x())) / 6.0;
            double sum[3];
            for (int r = 0; r < 3; ++r) sum[r] = double(a[r]) + b[r] + c[r];
            volume += v;
            for (int r = 0; r < 3; ++r) {
                // The fourth corner is the origin, so the tetrahedron's centroid is the sum of the
                // other three divided by 4.
                moment[r] += v * sum[r] / 4.0;
                // Exact integral of the coordinate product r * k over the tetrahedron; the corner
                // at the origin adds nothing.
                for (int k = 0; k < 3; ++k)
                    second[r][k] += v / 20.0 *
                                    (double(a[r]) * a[k] + double(b[r]) * b[k] + double(c[r]) * c[k] + sum[r] * sum[k]);
            }
        }
    }
    // Inward winding makes every sum negative, so the same sign is applied to the volume and to
    // both sets of moments.
    const double sign = volume < 0 ? -1.0 : 1.0;  // faces wound the other way round
    volume *= sign;
    // Without volume there is nothing to divide by; the result keeps the values it came with.
    if (volume <= 0) return;
    double centroid[3], central[3][3];
    for (int r = 0; r < 3; ++r) centroid[r] = sign * moment[r] / volume;
    // Moves the second moments from the origin to the centroid by the parallel axis rule.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) central[r][k] = sign * second[r][k] - volume * centroid[r] * centroid[k];
    const double trace = central[0][0] + central[1][1] + central[2][2];
    // The inertia tensor is the trace on the diagonal minus the second moments, so products of
    // inertia appear off the diagonal with a minus sign.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out.inertia[r][k] = btScalar((r == k ? trace : 0.0) - central[r][k]);
    out.volume = btScalar(volume);
    out.centroid = btVector3(btScalar(centroid[0]), btScalar(centroid[1]), btScalar(centroid[2]));
}

// Computes the hull twice: the exact one gives mass properties, and one pulled inwards gives the
// collision points, which Bullet then pads by the margin.
bool buildHull(const std::vector<Vec3>& vertices, Vec3 scale, BuiltShape& out, std::string& problem) {
    std::vector<btScalar> points;
    points.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) {
        const Vec3 p = v * scale;
        points.insert(points.end(), {p.x, p.y, p.z});
    }
    btConvexHullComputer exact;
    exact.compute(points.data(), 3 * sizeof(btScalar), static_cast<int>(vertices.size()), 0, 0);
    // The simplest solid, a tetrahedron, has four faces; fewer means that the points lie in a
    // plane, on a line or in one spot.
    if (exact.faces.size() < 4) {
        problem = "its mesh encloses no volume";
        return false;
    }
    hullMass(exact, out);
    btConvexHullComputer shrunk;
    // The last argument limits the shrinking to a quarter of the hull's inner radius, so a thin
    // mesh is not eaten up by the margin. The result is the distance really moved; when it is not
    // positive, the exact hull is used with a tiny margin.
    btScalar margin = shrunk.compute(points.data(), 3 * sizeof(btScalar), static_cast<int>(vertices.size()), kHullMargin,
                                     0.25f);
    const btConvexHullComputer& used = margin > 0 ? shrunk : exact;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is done once after the last point instead of
    // for each one.
    for (int i = 0; i < used.vertices.size(); ++i) hull->addPoint(used.vertices[i], false);
    hull->setMargin(margin > 0 ? margin : 0.001f);
    hull->recalcLocalAabb();
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    // The bounds already include the margin, so this measures the padded size.
    out.innerRadius = middleOf((hi - lo) * 0.5f);
    out.shape = std::move(hull);
    return true;
}

bool buildTriangles(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices, Vec3 scale,
                    BuiltShape& out, std::string& problem) {
    if (indices.size() < 3 || indices.size() % 3 != 0) {
        problem = "its mesh has no whole triangles";
        return false;
    }
    // Bullet reads vertices by index without a bounds check, so a bad index has to be refused
    // before the shape is built.
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) {
            problem = "its mesh has a triangle index past the last vertex";
            return false;
        }
    // The scaled copy lives in the result because Bullet's vertex array keeps only pointers. These
    // vectors must not be resized and must outlive the shape.
    out.meshVertices.clear();
    out.meshVertices.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) {
        const Vec3 p = v * scale;
        out.meshVertices.insert(out.meshVertices.end(), {p.x, p.y, p.z});
    }
    out.meshIndices.assign(indices.begin(), indices.end());
    // Both strides are in bytes: three ints per triangle and three scalars per vertex.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), out.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices.size()), out.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    // A surface of triangles has no inside, so it is marked as not convex and carries no volume to
    // derive a mass from.
    out.convex = false;
    out.volume = 0;
    return true;
}

} // namespace

bool buildColliderShape(const ColliderShape& desc, Vec3 scale, bool onBody, BuiltShape& out, std::string& problem) {
    // Starts from a fresh result, so nothing of an earlier shape is left, even when building
    // fails.
    out = BuiltShape{};
    switch (desc.kind) {
    case ColliderShape::Kind::Box: buildBox(desc.size, scale, out); return true;
    case ColliderShape::Kind::Sphere: buildSphere(desc.radius, scale, out); return true;
    case ColliderShape::Kind::Capsule: buildCapsule(desc.radius, desc.height, desc.axis, scale, out); return true;
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh: {
        if (!desc.vertices || desc.vertices->empty()) {
            problem = "it has no mesh";
            return false;
        }
        // A triangle mesh keeps its triangles only off a body; on one it takes the hull path
        // below, where its indices are not used.
        const bool triangles = desc.kind == ColliderShape::Kind::TriangleMesh && !onBody;
        if (triangles) {
            // Stands in for missing indices, so that case ends in the ordinary message about whole
            // triangles.
            static const std::vector<std::uint32_t> none;
            return buildTriangles(*desc.vertices, desc.indices ? *desc.indices : none, scale, out, problem);
        }
        return buildHull(*desc.vertices, scale, out, problem);
    }
    case ColliderShape::Kind::None: break;
    }
    // The collider's own reason wins over the general one.
    problem = desc.problem.empty() ? "it has no shape" : desc.problem;
    return false;
}

} // namespace tt::physics_detail
