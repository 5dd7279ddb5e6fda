// An engine is whole the moment it is made: every service answers before any device is handed in.
#include <gtest/gtest.h>

#include "platform/adverts/advert_service.h"
#include "platform/core/engine.h"
#include "platform/null/null_services.h"
#include "platform/prefs/preference_store.h"

namespace tt {
namespace {

TEST(Engine, EveryServiceAnswersStraightFromTheConstructor) {
    Engine engine{EngineConfig{}};  // no preference file: the store lives in memory
    engine.log().setQuiet(true);
    engine.runFrame(1.0 / 60.0, 1.0 / 60.0);

    auto* renderer = dynamic_cast<NullRenderer*>(&engine.renderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->frames(), 1);
    EXPECT_FALSE(engine.renderer().saveScreenshot("unused.png"));
    engine.audio().update(engine.scene(), 0.0f);
    EXPECT_EQ(engine.gui().horizontalSlider(Rect{}, 0.5f, 0.0f, 1.0f), 0.5f);
    engine.adverts().update(1.0);

    engine.prefs().setInt("Music", 1);
    EXPECT_EQ(engine.prefs().getInt("Music"), 1);
    EXPECT_FALSE(engine.prefs().save()) << "an in-memory store has no file to keep";

    // Headless: a web page is noted, never opened.
    EXPECT_TRUE(engine.app().openUrl("https://example.org/"));
    EXPECT_FALSE(engine.quitRequested());
    engine.app().quit();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace tt
