/*
 * Checks the WAV loader through the engine's asset lookup and then through scenes that name a
 * clip. wavBytes builds a file image from a WavSpec, the fixture writes it under the sounds
 * folder, and the tests fetch it by bare name. Valid files must give exact mono floats; faulty
 * ones must be refused with a message that names the file and the fault.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/wav_loader.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// The defaults describe a valid 16-bit mono PCM file, so a test sets only the fields it cares
// about. Designated initializers must follow the order of these fields.
struct WavSpec {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::vector<std::int16_t> samples;
    bool withFmt = true;
    bool withData = true;
    std::uint32_t dataSizeBonus = 0;  // claims more data than there is
};

void put32(std::string& s, std::uint32_t v) {
    // Lowest byte first, as WAV expects: 22050 is 0x5622 and is written as 22 56 00 00.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

std::string wavBytes(const WavSpec& w) {
    std::string body = "WAVE";
    body += "LIST";  // a chunk the loader should step over
    put32(body, 4);
    body += "INFO";
    if (w.withFmt) {
        body += "fmt ";
        put32(body, 16);
        put16(body, w.tag);
        put16(body, w.channels);
        put32(body, w.rate);
        // Bytes per second, then bytes per frame: the default spec gives 44100 and 2.
        put32(body, w.rate * w.channels * w.bits / 8);
        put16(body, static_cast<std::uint16_t>(w.channels * w.bits / 8));
        put16(body, w.bits);
    }
    if (w.withData) {
        body += "data";
        // Samples are written as two bytes each whatever bits says, so the size is counted the
        // same way and stays true unless a bonus is added.
        put32(body, static_cast<std::uint32_t>(w.samples.size() * 2) + w.dataSizeBonus);
        for (auto v : w.samples) put16(body, static_cast<std::uint16_t>(v));
    }
    std::string out = "RIFF";
    // The outer size covers everything after itself, beginning with the WAVE mark, so the body is
    // built first and measured.
    put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

struct WavFiles : ::testing::Test {
    // Declared before fx, whose initializer needs the folder's path.
    test::TempDir assets;
    test::EngineFixture fx{assets.path()};
    std::string write(const std::string& name, const std::string& bytes) {
        return assets.write("sounds/" + name + ".wav", bytes).string();
    }
};

TEST_F(WavFiles, SixteenBitMonoAndStereoLoadAsMonoFloats) {
    write("mono", wavBytes({.samples = {0, 16384, -32768, 32767}}));
    write("stereo", wavBytes({.channels = 2, .rate = 44100, .samples = {16384, 0, -16384, -16384}}));
    auto mono = fx.engine->assets().get<AudioClip>("mono");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->name, "mono");
    EXPECT_EQ(mono->sampleRate, 22050);
    // Samples are divided by 32768, so -32768 becomes exactly -1 while 32767 stays just below 1.
    EXPECT_EQ(mono->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
    auto stereo = fx.engine->assets().get<AudioClip>("stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->sampleRate, 44100);
    // Each left and right pair is averaged: 16384 and 0 give 8192, which is 0.25, and two of
    // -16384 give -0.5.
    EXPECT_EQ(stereo->samples, (std::vector<float>{0.25f, -0.5f}));
}

struct BadWav {
    const char* name;
    std::string bytes;
    const char* what;
};

TEST_F(WavFiles, AnythingElseIsRefusedNamingTheFile) {
    // The text in the third column must appear in the error. The float case also has 32 bits, yet
    // the format is what gets named. The cut_short case holds three samples, 6 bytes, but its data
    // chunk claims 106.
    const BadWav cases[] = {
        {"text", "just some words, not a sound", "not a WAV file"},
        {"eight_bit", wavBytes({.bits = 8, .samples = {1, 2}}), "8-bit samples; expects 16-bit PCM"},
        {"float", wavBytes({.tag = 3, .bits = 32, .samples = {1, 2}}), "format 3 is not plain PCM"},
        {"surround", wavBytes({.channels = 6, .samples = {1, 2, 3, 4, 5, 6}}), "6 channels; expects mono or stereo"},
        {"no_rate", wavBytes({.rate = 0, .samples = {1}}), "sample rate of 0"},
        {"no_fmt", wavBytes({.samples = {1}, .withFmt = false}), "no fmt chunk"},
        {"no_data", wavBytes({.withData = false}), "no data chunk"},
        {"cut_short", wavBytes({.samples = {1, 2, 3}, .dataSizeBonus = 100}), "data chunk runs past the end"},
    };
    for (const auto& c : cases) {
        const std::string file = write(c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(fx.engine->assets().get<AudioClip>(c.name, &error)) << c.name;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(fx.engine->assets().get<AudioClip>("absent", &error));
    EXPECT_NE(error.find("no sound 'absent'"), std::string::npos) << error;
    // For a missing sound the message also gives the path where the file was looked for.
    EXPECT_NE(error.find((assets.path() / "sounds" / "absent.wav").string()), std::string::npos) << error;
}

TEST_F(WavFiles, ASceneSourceTakesItsClipByNameAndCanPlayOnAwake) {
    // 2205 samples at 22050 Hz last the 0.1 s checked below.
    write("beep", wavBytes({.samples = std::vector<std::int16_t>(2205, 1000)}));
    const auto scene = assets.write("scenes/s.json", R"({"nodes": [
      {"name": "Rig", "components": [
        {"type": "AudioSource", "clip": "beep", "playOnAwake": true, "volume": 0.2, "pitch": 0.54, "loop": true}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "beep"}]}]})");
    ASSERT_TRUE(fx.engine->loadSceneNow(scene.string())) << fx.engine->log().history().back();
    auto* rig = fx.scene().find("Rig")->get<AudioSource>();
    ASSERT_NE(rig->clip(), nullptr);
    EXPECT_NEAR(rig->clip()->lengthSeconds(), 0.1f, 1e-6f);
    EXPECT_TRUE(rig->isPlaying());
    EXPECT_EQ(rig->volume(), 0.2f);
    EXPECT_EQ(rig->pitch(), 0.54f);
    EXPECT_TRUE(rig->loop());
    // The same clip without playOnAwake stays silent, so loading a clip alone does not start it.
    EXPECT_FALSE(fx.scene().find("Quiet")->get<AudioSource>()->isPlaying());

    const auto bad = assets.write("scenes/bad.json",
                                  R"({"nodes": [{"name": "R", "components": [{"type": "AudioSource", "clip": "nope"}]}]})");
    EXPECT_FALSE(fx.engine->loadSceneNow(bad.string()));
    // An unknown clip fails the whole scene load, and the last log entry points to the clip field
    // by its place in the JSON.
    EXPECT_NE(fx.engine->log().history().back().find("/nodes/0/components/0/clip"), std::string::npos)
        << fx.engine->log().history().back();
}

TEST(AudioClipAssets, TheGamesSoundsLoad) {
    test::EngineFixture fx;
    // These names must match sounds in the asset folder the fixture uses by default; renaming one
    // there breaks this test.
    for (const char* name : {"bip_simple", "engine_loop", "menu_music"}) {
        std::string error;
        auto clip = fx.engine->assets().get<AudioClip>(name, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->lengthSeconds(), 0.0f) << name;
    }
}

} // namespace
} // namespace tt
