#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace tt {

// A mesh made by code from a few numbers. Every shape is centred on the origin, has normals,
// tangents, uv0 (0..1 across each face or around the shape) and vertex colours.
struct ShapeRecipe {
    std::string shape;       // box, cylinder, capsule, sphere, torus, plane, heightfield
    Vec3 size{1.0f};         // box: extents; plane: x and z extents; heightfield: x, height range, z
    float radius = 0.5f;     // cylinder, capsule, sphere; torus: from its centre to the tube's centre
    float height = 1.0f;     // cylinder and capsule, end to end
    float tubeRadius = 0.2f; // torus
    int segments = 24;       // around the axis; plane and heightfield: cells along x
    int rings = 12;          // sphere and capsule: from pole to pole; torus: around the tube;
                             // plane and heightfield: cells along z
    int axis = 1;            // cylinder, capsule and torus: 0 = x, 1 = y, 2 = z
    Vec4 colour{1.0f};
    std::vector<float> heights;  // heightfield, row by row from -z, (segments+1)*(rings+1) values in 0..1
    int seed = 0;                // heightfield without heights: rolling hills from this seed
    float frequency = 0.0f;      // hills per metre; 0 leaves the field flat
};

bool isRecipeShape(const std::string& shape);
// Null with `error` filled when the shape is unknown or a number is out of range.
std::shared_ptr<Mesh> buildMesh(const ShapeRecipe& recipe, std::string& error);

} // namespace tt
