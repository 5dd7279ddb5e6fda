/*
 * Turns picture files into TextureAsset objects by way of stb_image. A load through the asset kind
 * goes to loadTextureFile, which reads the whole file and hands the bytes to decodeTexture. Both
 * report a fault by filling `error` and returning null.
 */
#include "platform/render/texture_loader.h"

#include <climits>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

#include "platform/core/engine.h"

namespace tt {

std::shared_ptr<TextureAsset> decodeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                            const std::string& label, std::string& error, bool pixels) {
    // stb_image takes the length as an int, so a longer buffer has to be refused before the casts
    // below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = label + ": not a readable picture (empty or too large)";
        return nullptr;
    }
    const auto fault = [&] {
        const char* why = stbi_failure_reason();
        error = label + ": not a readable picture (" + (why ? why : "unknown fault") + ")";
        return nullptr;
    };
    int width = 0, height = 0, channels = 0;
    auto texture = std::make_shared<TextureAsset>();
    texture->name = name;
    if (!pixels) {
        if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
            return fault();
        texture->width = width;
        texture->height = height;
        return texture;
    }
    // The 4 asks for RGBA whatever the file holds. `channels` still receives the file's own count,
    // so it must not size the copy: a 2 by 3 RGB picture gives 2 * 3 * 4 = 24 bytes.
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!rgba) return fault();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The pixels have been copied into the asset, and stb_image's buffer is ours to free.
    stbi_image_free(rgba);
    return texture;
}

std::shared_ptr<TextureAsset> loadTextureFile(const std::filesystem::path& file, const std::string& name,
                                              std::string& error, bool pixels) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no texture '" + name + "' (" + file.string() + ")";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeTexture(bytes, name, file.string(), error, pixels);
}

void registerTextureAssetKind(Engine& engine) {
    // The loader keeps a reference to the engine, which therefore has to outlive the registration.
    // drawsPixels() is asked at each load, not once here.
    engine.assets().registerKind(
        TextureAsset::assetKind,
        [&engine](AssetLibrary& library, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
            return loadTextureFile(library.root() / "textures" / (name + ".png"), name, error,
                                   engine.drawsPixels());
        });
}

} // namespace tt
