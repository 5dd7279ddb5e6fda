#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tt {

class AssetLibrary;

// How a surface looks. Renderers compare materials by identity: the library hands out one
// shared object per name.
struct Material {
    static constexpr const char* assetKind = "material";

    std::string name;
    Vec4 colour{1.0f};                       // multiplies the texture and, if used, vertex colours
    std::string textureName;                 // empty: none
    std::shared_ptr<const TextureAsset> texture;
    Vec2 tiling{1.0f};                       // uv0 scale and offset for the texture
    Vec2 offset{0.0f};
    float roughness = 0.7f;                  // 0 mirror-like .. 1 fully matte
    float specular = 0.25f;                  // strength of the sun's highlight
    Vec3 emissive{0.0f};                     // added light, unaffected by sun and shadow
    bool vertexColours = false;              // multiply by the mesh's vertex colours
    bool transparent = false;                // blended after opaque surfaces, far to near (water)
    bool doubleSided = false;
    bool unlit = false;                      // colour as given, no light or shadow
    float ripple = 0.0f;                     // 0..1: moving small waves; transparent and rippled is water
};

using MaterialPtr = std::shared_ptr<const Material>;

// Reads a material object; textures are fetched from `library` (asset kind "texture").
// Null with `error` naming the JSON location and the fault.
std::shared_ptr<Material> parseMaterialJson(const nlohmann::json& document, const std::string& name,
                                            AssetLibrary& library, std::string& error);

// The "material" asset kind: assets/materials/NAME.json.
void registerMaterialAssetKind(AssetLibrary& library);

} // namespace tt
