#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/device/openal_audio.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// Whether or not this machine has a sound card, the game keeps an output that plays on; a
// missing card is a reason, and the silent output stays.
TEST(DeviceAudio, TheSoundCardOrElseTheSilentOutputIsUsed) {
    test::EngineFixture fx;
    const AudioOutput* before = &fx.engine->audio();
    std::string why;
    const bool fellBack = !installOpenAlAudio(*fx.engine, why);
    EXPECT_EQ(&fx.engine->audio() == before, fellBack);
    EXPECT_EQ(why.empty(), !fellBack) << why;

    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(2205, 0.25f);
    auto* source = fx.scene().createNode("Speaker")->add<AudioSource>();
    source->setClip(clip);
    source->play();
    fx.runFrames(3);
    if (!fellBack) {
        EXPECT_TRUE(source->isPlaying());  // 0.1 s of clip, 0.05 s of frames
        fx.runFrames(6);
        EXPECT_FALSE(source->isPlaying());
    }
}

}  // namespace
}  // namespace tt
