/*
 * Loads two screen elements from a scene file, checks that the JSON fields reach the components,
 * and then hit-tests one of them while it is hidden.
 */
#include <gtest/gtest.h>

#include "platform/ui/screen_elements.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

TEST(ScreenElements, LoadByFieldNameAndHitTestShownOrNot) {
    test::EngineFixture fx;
    const auto file = fx.dir.write("scenes/menu.json", R"({"nodes": [
      {"name": "Back", "components": [
         {"type": "ScreenTexture", "pixelRect": [560, 0, 240, 120], "colour": [1, 1, 1, 0.5], "caption": "Back"}]},
      {"name": "Fps", "components": [
         {"type": "ScreenLabel", "pixelOffset": [10, 700], "text": "60 FPS", "fontSize": 18,
          "colour": [0, 1, 0]}]}]})");
    ASSERT_TRUE(fx.engine->loadSceneNow(file.string())) << fx.engine->log().history().back();

    auto* back = fx.scene().find("Back")->get<ScreenTexture>();
    EXPECT_EQ(back->pixelRect, (Rect{560, 0, 240, 120}));
    // The fourth colour number ends up in w; a wrong component order would show here because the
    // other three are 1.
    EXPECT_EQ(back->colour.w, 0.5f);
    EXPECT_EQ(back->caption, "Back");
    auto* fps = fx.scene().find("Fps")->get<ScreenLabel>();
    EXPECT_EQ(fps->pixelOffset, Vec2(10, 700));
    EXPECT_EQ(fps->text, "60 FPS");
    EXPECT_EQ(fps->fontSize, 18.0f);

    EXPECT_TRUE(back->shown());
    back->setShown(false);
    EXPECT_FALSE(back->shown());
    // Menus hit-test elements whether or not they are shown.
    const std::pair<Vec2, bool> probes[] = {
        {{680, 60}, true}, {{560, 0}, true}, {{800, 120}, true}, {{559, 60}, false}, {{680, 121}, false}};
    for (const auto& [at, inside] : probes) EXPECT_EQ(back->hitTest(at), inside) << at.x << "," << at.y;
}

} // namespace
} // namespace tt
