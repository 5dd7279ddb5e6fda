/*
 * Checks how a PNG in the texture folder becomes a TextureAsset and how unreadable or absent ones
 * are reported. Pictures are encoded in memory by pngOf, written into a temporary asset folder and
 * fetched by bare name. The same steps run with a drawing renderer and without one, since that
 * decides whether pixels are kept.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "platform/core/services.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

std::string pngOf(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    // The writer hands the string back as the context pointer; appending works whether the bytes
    // arrive in one call or several.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A renderer that shows pictures, so textures load with their pixels.
struct DrawingRenderer : Renderer {
    void render(Scene&, float) override {}
};

TEST(TextureAssets, PngLoadsAsRgbaRowsFromTheTopAndFaultsNameTheFile) {
    // Top row red, green; bottom row blue, half-transparent white.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    for (const bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "with a renderer that draws" : "headless");
        test::TempDir assets;
        test::EngineFixture fx(assets.path());
        // Installed before the first get, because the renderer in place at loading decides whether
        // the pixels are decoded.
        if (drawing) fx.engine->setRenderer(std::make_unique<DrawingRenderer>());
        assets.write("textures/flag.png", pngOf(2, 2, pixels));
        const auto broken = assets.write("textures/broken.png", "\x89PNG but not really");

        auto flag = fx.engine->assets().get<TextureAsset>("flag");
        ASSERT_TRUE(flag);
        EXPECT_EQ(flag->width, 2);
        EXPECT_EQ(flag->height, 2);
        // Headless nothing shows the picture: it is not decoded.
        EXPECT_EQ(flag->rgba, drawing ? pixels : std::vector<std::uint8_t>{});

        std::string error;
        // Expected in both passes: a file that is no picture is refused even when its pixels would
        // not be wanted.
        EXPECT_FALSE(fx.engine->assets().get<TextureAsset>("broken", &error));
        EXPECT_NE(error.find(broken.string() + ": not a readable picture"), std::string::npos) << error;
        EXPECT_FALSE(fx.engine->assets().get<TextureAsset>("missing", &error));
        EXPECT_NE(error.find("no texture 'missing'"), std::string::npos) << error;
    }
}

} // namespace
} // namespace tt
