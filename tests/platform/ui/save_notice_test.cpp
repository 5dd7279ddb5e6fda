/*
 * Makes a preference save fail for real and follows the on-screen notice through its life: shown
 * after a frame, kept across a level load, gone after its time, and not repeated for the same
 * failure. The steps build on each other in one engine, so their order matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/save_notice.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// The player sees a failed save on screen, through level loads, for a few seconds; the same
// failure again shows nothing new.
TEST(SaveNotice, AFailedSaveShowsOnScreenOncePerKind) {
    test::EngineFixture fx;
    auto* notices = fx.engine->system<SaveNoticeSystem>();
    ASSERT_NE(notices, nullptr);
    const auto prefsFile = fx.engine->prefs().file();
    // Creating a folder below the preference file's path turns that path itself into a directory,
    // so saving to it fails.
    std::filesystem::create_directories(prefsFile / "in the way");

    EXPECT_FALSE(fx.engine->prefs().save());
    fx.runFrames(1);
    EXPECT_EQ(notices->shownText(), "Progress could not be saved: Is a directory");
    Node* strip = fx.scene().find(SaveNoticeSystem::kNodeName);
    ASSERT_NE(strip, nullptr);
    EXPECT_GT(strip->get<Canvas>()->sortOrder, 1000000) << "above the game's own canvases";

    // The new level holds a single node of its own, so a notice still shown afterwards cannot have
    // come from the level file.
    const auto scene = fx.dir.write("next.json", R"({"nodes": [{"name": "Next"}]})");
    ASSERT_TRUE(fx.engine->loadSceneNow(scene.string()));
    fx.runFrames(60);
    EXPECT_EQ(notices->shownText(), "Progress could not be saved: Is a directory") << "a level load keeps it";

    fx.runFrames(static_cast<int>(SaveNoticeSystem::kShownSeconds * 60));
    EXPECT_EQ(notices->shownText(), "");
    fx.runFrames(1);
    EXPECT_EQ(fx.scene().find(SaveNoticeSystem::kNodeName), nullptr);

    EXPECT_FALSE(fx.engine->prefs().save());
    fx.runFrames(2);
    EXPECT_EQ(notices->shownText(), "") << "the same failure is told once";

    std::filesystem::remove_all(prefsFile);
    EXPECT_TRUE(fx.engine->prefs().save()) << "the next save tries again";
}

}  // namespace
}  // namespace tt
