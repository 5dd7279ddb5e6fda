/*
 * Composes an eight-bar loop of menu music from note tables and plucked, sung and struck voices.
 * Each track function fills its own buffer of kLength samples, placing notes on a grid of
 * sixteenths and wrapping tails past the end to the start. makeMenuMusic runs the tracks, brings
 * them to one level, derives an echo and a reverb from them and sums everything. One Rng passes
 * through the tracks in a fixed order, so an extra draw in an early track alters every random
 * detail after it.
 */
#include "music_effects.h"
#include "music_instruments.h"

#include <array>
#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;
constexpr std::size_t kStep = 3300; // a sixteenth at about 100 bpm, whole samples so the loop is exact
constexpr std::size_t kStepsPerBar = 16;
constexpr std::size_t kBars = 8;
// 3300 * 16 * 8 = 422400 samples, about 19.2 s.
constexpr std::size_t kLength = kStep * kStepsPerBar * kBars;
constexpr double kStepSeconds = static_cast<double>(kStep) / kRate;

// Pitches are MIDI note numbers. The voicing must run from low to high, because strumTrack takes
// its index order as the order of the strings.
struct Chord {
    int bassRoot;
    std::array<int, 4> voicing;
};

// Cmaj7 Am7 Dm7 G7 | Cmaj7 Am7 Fmaj7 G7
constexpr std::array<Chord, kBars> kProgression = {{
    {48, {60, 64, 67, 71}},
    {45, {57, 60, 64, 67}},
    {50, {60, 62, 65, 69}},
    {43, {59, 62, 65, 67}},
    {48, {60, 64, 67, 71}},
    {45, {57, 60, 64, 67}},
    {41, {57, 60, 64, 65}},
    {43, {59, 62, 65, 67}},
}};

// Steps and lengths count sixteenths. In kMelody the pitch is a MIDI note; bassTrack reuses the
// type with steps counted from the bar and pitch as semitones above the chord root.
struct Note {
    std::size_t step; // from the start of the loop
    std::size_t length;
    int pitch;
};

constexpr std::size_t bar(std::size_t b, std::size_t step) { return b * kStepsPerBar + step; }

// leadTrack walks this table in order and draws random numbers as it goes, so reordering entries
// changes how the notes sound even when the tune is the same.
constexpr std::array<Note, 46> kMelody = {{
    {bar(0, 0), 3, 76}, {bar(0, 3), 3, 79}, {bar(0, 6), 2, 81}, {bar(0, 8), 4, 79}, {bar(0, 12), 2, 76}, {bar(0, 14), 2, 74},
    {bar(1, 0), 6, 72}, {bar(1, 6), 2, 74}, {bar(1, 8), 3, 76}, {bar(1, 11), 3, 79}, {bar(1, 14), 2, 76},
    {bar(2, 0), 3, 77}, {bar(2, 3), 3, 76}, {bar(2, 6), 2, 74}, {bar(2, 8), 4, 69}, {bar(2, 12), 2, 72}, {bar(2, 14), 2, 74},
    {bar(3, 0), 4, 71}, {bar(3, 4), 2, 72}, {bar(3, 6), 2, 74}, {bar(3, 8), 8, 79},
    {bar(4, 0), 3, 76}, {bar(4, 3), 3, 79}, {bar(4, 6), 2, 81}, {bar(4, 8), 3, 84}, {bar(4, 11), 3, 83}, {bar(4, 14), 2, 81},
    {bar(5, 0), 6, 79}, {bar(5, 6), 2, 76}, {bar(5, 8), 3, 72}, {bar(5, 11), 3, 74}, {bar(5, 14), 2, 76},
    {bar(6, 0), 3, 77}, {bar(6, 3), 3, 81}, {bar(6, 6), 2, 79}, {bar(6, 8), 4, 76}, {bar(6, 12), 2, 74}, {bar(6, 14), 2, 72},
    {bar(7, 0), 6, 74}, {bar(7, 6), 2, 71}, {bar(7, 8), 4, 74}, {bar(7, 12), 4, 67},
    // a quiet low answer under the long notes
    {bar(1, 1), 2, 64}, {bar(3, 10), 2, 67}, {bar(5, 1), 2, 67}, {bar(7, 10), 2, 62},
}};

std::size_t humanise(std::size_t at, Rng& rng)
{
    const auto offset = static_cast<long>(std::lround(rng.uniform(-40.0, 40.0)));
    // Adding kLength first keeps the sum positive: a note at 0 with an offset of -40 lands at
    // 422360, just before the join, instead of wrapping below zero. 40 samples are about 1.8 ms.
    return static_cast<std::size_t>(static_cast<long>(at + kLength) + offset) % kLength;
}

Samples leadTrack(Rng& rng)
{
    Samples track(kLength);
    const PluckTone tone{0.65, 1.6};
    for (const Note& n : kMelody) {
        // Notes ring 1.5 steps past their written length, so a length of 2 lasts about 0.52 s and
        // overlaps what follows. The last note of bar 8 rings over into bar 1 in this way.
        const double seconds = (static_cast<double>(n.length) + 1.5) * kStepSeconds;
        const bool answer = n.pitch < 70 && n.length == 2 && n.step % 2 == 1;
        const float gain = answer ? 0.35f : 0.8f + 0.15f * static_cast<float>(rng.uniform());
        const std::size_t at = humanise(n.step * kStep, rng);
        addWrapped(track, at, pluckString(kRate, midiToHz(n.pitch), seconds, tone, rng), gain);
    }
    return track;
}

// Island strum: down, down-up, up-down-up.
Samples strumTrack(Rng& rng)
{
    struct Strum {
        std::size_t step;
        bool down;
        float gain;
    };
    constexpr std::array<Strum, 6> pattern = {{{0, true, 1.0f}, {4, true, 0.55f}, {6, false, 0.7f},
                                              {10, false, 0.6f}, {12, true, 0.6f}, {14, false, 0.7f}}};
    Samples track(kLength);
    const PluckTone tone{0.4, 1.2};
    for (std::size_t b = 0; b < kBars; ++b) {
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            const Strum& strum = pattern[s];
            // A strum lasts until the next one in the pattern, or to the bar line for the last.
            // The extra 0.05 s lets it fade under the new strum: step 14 gets two steps plus 0.05,
            // about 0.35 s.
            const std::size_t next = s + 1 < pattern.size() ? pattern[s + 1].step : kStepsPerBar;
            const double seconds = static_cast<double>(next - strum.step) * kStepSeconds + 0.05;
            const std::size_t at = humanise(bar(b, strum.step) * kStep, rng);
            for (std::size_t k = 0; k < 4; ++k) {
                // A down strum plays the voicing from low to high, an up strum from high to low.
                const std::size_t string = strum.down ? k : 3 - k;
                // The delay is drawn anew for each string, so the gaps are uneven; the fourth
                // string enters roughly 27 to 45 ms after the first.
                const std::size_t spread = k * static_cast<std::size_t>(rng.uniform(200.0, 330.0));
                const int pitch = kProgression[b].voicing[string];
                addWrapped(track, (at + spread) % kLength, pluckString(kRate, midiToHz(pitch), seconds, tone, rng),
                           strum.gain * (strum.down ? 1.0f : 0.8f));
            }
        }
    }
    return track;
}

Samples bassTrack()
{
    Samples track(kLength);
    // Root and fifth: over the first chord the pitches are 48 and 48 + 7 = 55. The bass takes no
    // random offset and sits exactly on the grid, which gives the looser tracks something to lean
    // on.
    const std::array<Note, 4> pattern = {{{0, 6, 0}, {6, 2, 7}, {8, 6, 0}, {14, 2, 7}}};
    for (std::size_t b = 0; b < kBars; ++b) {
        for (const Note& n : pattern) {
            const double seconds = static_cast<double>(n.length) * kStepSeconds;
            const double freq = midiToHz(kProgression[b].bassRoot + n.pitch);
            addWrapped(track, bar(b, n.step) * kStep, bassNote(kRate, freq, seconds), n.step == 0 ? 1.0f : 0.8f);
        }
    }
    return track;
}

Samples padTrack()
{
    Samples track(kLength);
    // The extra 0.6 s equals padNote's release, so each chord fades out while the next fades in,
    // and the last bar fades out under the first.
    const double seconds = static_cast<double>(kStepsPerBar) * kStepSeconds + 0.6;
    for (std::size_t b = 0; b < kBars; ++b)
        for (int pitch : kProgression[b].voicing)
            addWrapped(track, bar(b, 0) * kStep, padNote(kRate, midiToHz(pitch), seconds), 1.0f);
    return track;
}

Samples percussionTrack(Rng& rng)
{
    Samples track(kLength);
    // These hits use no random numbers, so one rendering serves every bar. The shaker is rendered
    // afresh for each hit, because identical noise repeated on every step would sound mechanical.
    const Samples kick = softKick(kRate);
    const Samples congaHigh = congaHit(kRate, 330.0);
    const Samples congaLow = congaHit(kRate, 220.0);
    for (std::size_t b = 0; b < kBars; ++b) {
        addWrapped(track, bar(b, 0) * kStep, kick, 1.0f);
        addWrapped(track, bar(b, 8) * kStep, kick, 0.8f);
        for (std::size_t s = 0; s < kStepsPerBar; ++s) {
            // Steps 2, 6, 10 and 14 are loudest, the beats themselves take 0.55 and the odd
            // sixteenths only 0.2, which puts the weight on the offbeat.
            const float accent = s % 2 == 1 ? 0.2f : (s % 4 == 2 ? 1.0f : 0.55f);
            const float gain = 0.3f * accent * static_cast<float>(rng.uniform(0.8, 1.0));
            const std::size_t at = humanise(bar(b, s) * kStep, rng);
            addWrapped(track, at, shakerHit(kRate, rng), gain);
        }
        addWrapped(track, humanise(bar(b, 3) * kStep, rng), congaHigh, 0.3f);
        addWrapped(track, humanise(bar(b, 7) * kStep, rng), congaLow, 0.35f);
        addWrapped(track, humanise(bar(b, 10) * kStep, rng), congaHigh, 0.25f);
        if (b % 2 == 1)
            addWrapped(track, humanise(bar(b, 14) * kStep, rng), congaLow, 0.3f);
    }
    return track;
}

// Surf washing in twice per loop: low rumble plus a hiss of foam at each crest.
Samples wavesTrack(Rng& rng)
{
    Samples noise(kLength);
    for (float& x : noise)
        x = static_cast<float>(rng.bipolar());
    auto rumble = Biquad::lowpass(kRate, 600, 0.7);
    auto foam = Biquad::bandpass(kRate, 3500, 0.7);
    Samples low = filterLooped(noise, 2, [&](float x) { return rumble.process(x); });
    Samples high = filterLooped(noise, 2, [&](float x) { return foam.process(x); });
    normalise(low, 1.0f);
    normalise(high, 1.0f);
    Samples track(kLength);
    for (std::size_t i = 0; i < kLength; ++i) {
        const double phase = std::fmod(2.0 * static_cast<double>(i) / kLength, 1.0);
        // The power 0.7 moves the crest to about 37% of each wave, so it rises in some 3.6 s and
        // draws back over 6 s. The swell is 0 at both ends of a wave, so the waves meet smoothly
        // at the join.
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(phase, 0.7)), 2.0);
        track[i] = static_cast<float>(low[i] * (0.3 + 0.7 * swell) + 0.5 * high[i] * swell * swell);
    }
    return track;
}

} // namespace

Sound makeMenuMusic()
{
    Rng rng(0xBEAC4);
    Samples lead = leadTrack(rng);
    Samples strum = strumTrack(rng);
    Samples bass = bassTrack();
    Samples pad = padTrack();
    Samples drums = percussionTrack(rng);
    Samples waves = wavesTrack(rng);
    for (Samples* track : {&lead, &strum, &bass, &pad, &drums, &waves})
        normalise(*track, 1.0f);

    // Three sixteenths are 9900 samples, about 0.45 s, so the repeats fall on the grid. Echo
    // returns the delayed signal without the dry note, which is why lead and echoes have separate
    // weights below.
    Echo echo(kRate, 3 * kStep, 0.3f);
    Samples echoes = filterLooped(lead, 3, [&](float x) { return echo.process(x); });
    Samples send(kLength);
    // Bass and waves are left out of the reverb, which keeps the low end from blurring.
    for (std::size_t i = 0; i < kLength; ++i)
        send[i] = 0.4f * lead[i] + 0.25f * echoes[i] + 0.35f * strum[i] + 0.3f * pad[i] + 0.08f * drums[i];
    Reverb room;
    Samples wet = filterLooped(send, 3, [&](float x) { return room.process(x); });

    Sound s{"menu_music.wav", kRate, Samples(kLength)};
    for (std::size_t i = 0; i < kLength; ++i)
        s.samples[i] = 0.7f * lead[i] + 0.22f * echoes[i] + 0.35f * strum[i] + 0.42f * bass[i] + 0.12f * pad[i] +
                       0.45f * drums[i] + 0.1f * waves[i] + 0.35f * wet[i];
    // The weights above add up to well over 1, so the level has to be set after the sum.
    normalise(s.samples, 0.85f);
    return s;
}

} // namespace soundgen
