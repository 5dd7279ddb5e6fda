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
// Without `pixels` only the header is read: the size is known, rgba stays empty.
std::shared_ptr<TextureAsset> decodeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                            const std::string& label, std::string& error, bool pixels = true);
std::shared_ptr<TextureAsset> loadTextureFile(const std::filesystem::path& file, const std::string& name,
                                              std::string& error, bool pixels = true);

// Asset kind "texture": assets/textures/NAME.png, with pixels only when the engine's renderer draws them.
void registerTextureAssetKind(Engine& engine);

} // namespace tt
