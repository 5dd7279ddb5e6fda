#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace tt {

class Engine;

// PNG (or any picture stb_image reads) to RGBA8, rows from the top. Faults name the file.
std::shared_ptr<TextureAsset> decodeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                            const std::string& label, std::string& error);
std::shared_ptr<TextureAsset> loadTextureFile(const std::filesystem::path& file, const std::string& name,
                                              std::string& error);

// Asset kind "texture": assets/textures/NAME.png.
void registerTextureAssetKind(Engine& engine);

} // namespace tt
