#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tt {

// An RGBA8 picture, rows from the top. Loaded from assets/textures/NAME.png or made by code.
struct TextureAsset {
    static constexpr const char* assetKind = "texture";
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

} // namespace tt
