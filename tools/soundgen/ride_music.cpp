// Ride music, one loop per chapter: four bars over a four-chord progression, each chapter with
// its own tempo, key, groove and lead. Notes wrap round the loop, so it repeats without a seam.
#include "loop_level.h"
#include "music_effects.h"
#include "music_instruments.h"
#include "sound.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

// Builds each ride loop by synthesis: drums, bass, pads and lead are rendered into separate
// buffers of equal length, brought to the same peak, mixed with echo and reverb, then levelled to
// a common loudness. Timing counts in sixteenth steps of a whole number of samples, so the parts
// stay aligned. Drums and lead draw from one generator seeded by the style, so the order in which
// they run is part of the sound: swapping them changes the output.
constexpr int kRate = 22050;
constexpr std::size_t kStepsPerBar = 16;
constexpr std::size_t kBars = 4;
constexpr std::size_t kSteps = kStepsPerBar * kBars;
// Every ride track plays at this loudness; the game sets its volume on top.
constexpr double kMusicRms = 0.17;

// The table below fills this by position, so adding or moving a field means changing its rows too.
// Roots and chords hold one entry per bar; the rhythm rows last one bar and repeat in each.
struct Style {
    const char* fileName;
    std::uint64_t seed;
    double bpm;
    std::array<int, kBars> roots;                 // bass notes, MIDI
    std::array<std::array<int, 3>, kBars> chords; // pad and lead notes, MIDI
    std::array<bool, kStepsPerBar> kick, snare, bass;
    double leadBrightness;                        // 0..1
    double leadDensity;                           // share of eighths that get a note
    float padLevel, echoLevel, hatLevel;
};

constexpr bool X = true, o = false;

// Beach morning, dunes afternoon, quarry, harbour sunset, yard at night.
const std::array<Style, 5> kStyles = {{
    {"music_ride_1.wav", 0x11, 120, {48, 45, 41, 43}, {{{64, 67, 72}, {64, 69, 72}, {65, 69, 72}, {67, 71, 74}}},
     {X, o, o, o, o, o, o, o, X, o, o, o, o, o, o, o}, {o, o, o, o, X, o, o, o, o, o, o, o, X, o, o, o},
     {X, o, o, X, o, o, X, o, X, o, o, X, o, o, X, o}, 0.75, 0.55, 0.25f, 0.2f, 0.3f},
    {"music_ride_2.wav", 0x22, 104, {50, 51, 50, 48}, {{{62, 65, 69}, {63, 67, 70}, {62, 65, 69}, {60, 64, 67}}},
     {X, o, o, o, o, o, X, o, o, o, X, o, o, o, o, o}, {o, o, o, o, o, o, o, o, X, o, o, o, o, o, o, o},
     {X, o, o, o, o, o, X, o, o, o, X, o, o, o, o, o}, 0.45, 0.4, 0.6f, 0.35f, 0.15f},
    {"music_ride_3.wav", 0x33, 132, {40, 40, 36, 38}, {{{64, 67, 71}, {64, 67, 71}, {60, 64, 67}, {62, 66, 69}}},
     {X, o, o, o, X, o, o, o, X, o, o, o, X, o, o, o}, {o, o, o, o, X, o, o, o, o, o, o, o, X, o, o, o},
     {X, o, X, o, X, o, X, o, X, o, X, o, X, o, X, X}, 0.6, 0.5, 0.2f, 0.15f, 0.45f},
    {"music_ride_4.wav", 0x44, 96, {45, 41, 43, 40}, {{{64, 69, 72}, {65, 69, 72}, {67, 71, 74}, {64, 67, 71}}},
     {X, o, o, o, o, o, o, o, o, o, X, o, o, o, o, o}, {o, o, o, o, X, o, o, o, o, o, o, o, X, o, o, o},
     {X, o, o, o, o, o, o, X, o, o, X, o, o, o, o, o}, 0.5, 0.45, 0.45f, 0.4f, 0.2f},
    {"music_ride_5.wav", 0x55, 136, {41, 41, 44, 39}, {{{65, 68, 72}, {65, 68, 72}, {68, 72, 75}, {63, 67, 70}}},
     {X, o, o, o, X, o, o, o, X, o, o, o, X, o, o, o}, {o, o, o, o, X, o, o, o, o, o, o, o, X, o, o, X},
     {X, X, X, X, X, X, X, X, X, X, X, X, X, X, X, X}, 0.85, 0.35, 0.3f, 0.3f, 0.5f},
}};

// A beat is four steps. Rounding once here keeps the steps equal: at 120 bpm, 2756.25 becomes 2756
// samples, and 64 steps make a loop of 176384 samples, about 8 seconds.
std::size_t stepSamples(const Style& s) { return static_cast<std::size_t>(std::lround(kRate * 60.0 / s.bpm / 4.0)); }

// Band-passed noise gives the rattle and a 190 Hz sine the skin, which dies away sooner. The 1 ms
// ramp starts the hit from zero so that it does not click.
Samples snareHit(Rng& rng)
{
    Samples out(secondsToSamples(kRate, 0.22));
    auto body = Biquad::bandpass(kRate, 1800, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rattle = body.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.05);
        const double skin = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03);
        out[i] = static_cast<float>((rattle * 1.4 + 0.5 * skin) * smoothStep(0.0, 0.001, t));
    }
    return out;
}

Samples drums(const Style& style, Rng& rng, std::size_t step, std::size_t length)
{
    Samples out(length);
    const Samples kick = softKick(kRate);
    const Samples snare = snareHit(rng);
    for (std::size_t b = 0; b < kBars; ++b)
        for (std::size_t s = 0; s < kStepsPerBar; ++s) {
            const std::size_t at = (b * kStepsPerBar + s) * step;
            if (style.kick[s]) addWrapped(out, at, kick, 1.0f);
            if (style.snare[s]) addWrapped(out, at, snare, 0.55f);
            // Odd steps play at 55% to give the hats a pulse, and a random factor varies each hit.
            // With a hatLevel of 0.3, even steps land between 0.24 and 0.3, odd ones between 0.132
            // and 0.165.
            const float hat = (s % 2 == 0 ? 1.0f : 0.55f) * style.hatLevel * static_cast<float>(rng.uniform(0.8, 1.0));
            addWrapped(out, at, shakerHit(kRate, rng), hat);
        }
    return out;
}

Samples bassLine(const Style& style, std::size_t step, std::size_t length)
{
    Samples out(length);
    for (std::size_t b = 0; b < kBars; ++b)
        for (std::size_t s = 0; s < kStepsPerBar; ++s) {
            if (!style.bass[s]) continue;
            // A note lasts until the next bass step or the end of the bar, less a tenth to
            // separate the notes. In the first style the note on step 0 runs to step 3: 3 * 2756 /
            // 22050 * 0.9, about 0.34 s.
            std::size_t next = s + 1;
            while (next < kStepsPerBar && !style.bass[next]) ++next;
            const double seconds = static_cast<double>(next - s) * static_cast<double>(step) / kRate * 0.9;
            // Steps 6 and 14 jump an octave when the step after them is empty. Neither is the last
            // step of the bar, so s + 1 stays inside the row.
            const int octave = (s % 8 == 6 && !style.bass[s + 1]) ? 12 : 0;
            addWrapped(out, (b * kStepsPerBar + s) * step, bassNote(kRate, midiToHz(style.roots[b] + octave), seconds),
                       s == 0 ? 1.0f : 0.8f);
        }
    return out;
}

Samples pads(const Style& style, std::size_t step, std::size_t length)
{
    Samples out(length);
    // The extra 0.4 s lets each chord overlap the next, and the last one wraps into the first bar.
    const double seconds = static_cast<double>(kStepsPerBar * step) / kRate + 0.4;
    for (std::size_t b = 0; b < kBars; ++b)
        for (int pitch : style.chords[b])
            addWrapped(out, b * kStepsPerBar * step, padNote(kRate, midiToHz(pitch - 12), seconds), 1.0f);
    return out;
}

// A lead that walks the chord tones an octave up, one phrase per bar, the last bar answering
// the first.
Samples lead(const Style& style, Rng& rng, std::size_t step, std::size_t length)
{
    Samples out(length);
    const PluckTone tone{style.leadBrightness, 1.2};
    int previous = 1;
    for (std::size_t e = 0; e < kSteps / 2; ++e) {
        const std::size_t b = e / 8;
        const bool strong = e % 4 == 0;
        // The first and fifth eighths of a bar always play and draw no number here; the other six
        // play with a chance of leadDensity. At 0.55 that averages about 5.3 notes a bar.
        if (!strong && rng.uniform() > style.leadDensity) continue;
        const int move = static_cast<int>(std::lround(rng.uniform(-1.4, 1.4)));
        // The move is -1, 0 or 1, so the line goes by neighbouring chord tones. Positions 0 to 5
        // cover the three tones over two octaves: position 4 in the first bar of the first style
        // is 67 + 12 = 79.
        previous = std::clamp(previous + move, 0, 5);
        const int pitch = style.chords[b][static_cast<std::size_t>(previous % 3)] + 12 * (previous / 3);
        const double seconds = static_cast<double>(3 * step) / kRate;
        addWrapped(out, e * 2 * step, pluckString(kRate, midiToHz(pitch), seconds, tone, rng), strong ? 0.9f : 0.7f);
    }
    return out;
}

Sound render(const Style& style)
{
    Rng rng(style.seed);
    const std::size_t step = stepSamples(style);
    const std::size_t length = step * kSteps;
    Samples d = drums(style, rng, step, length), b = bassLine(style, step, length), p = pads(style, step, length),
            l = lead(style, rng, step, length);
    // With equal peaks, the mix weights below mean the same for each style, however many notes it
    // plays.
    for (Samples* track : {&d, &b, &p, &l})
        normalise(*track, 1.0f);
    // Three steps are a dotted eighth, so the echo follows the tempo.
    Echo echo(kRate, 3 * step, 0.35f);
    const Samples echoes = filterLooped(l, 3, [&](float x) { return echo.process(x); });
    Reverb room(0.78, 0.35);
    Samples send(length);
    // Lead, pads and a trace of drums feed the reverb; the bass and the echoes stay out of it.
    for (std::size_t i = 0; i < length; ++i)
        send[i] = 0.4f * l[i] + 0.3f * p[i] + 0.08f * d[i];
    const Samples wet = filterLooped(send, 3, [&](float x) { return room.process(x); });
    Sound s{style.fileName, kRate, Samples(length)};
    for (std::size_t i = 0; i < length; ++i)
        s.samples[i] = 0.6f * d[i] + 0.5f * b[i] + style.padLevel * p[i] + 0.55f * l[i] + style.echoLevel * echoes[i] +
                       0.3f * wet[i];
    levelLoop(s.samples, kMusicRms);
    return s;
}

} // namespace

// Each style seeds its own generator, so changing one row leaves the other tracks as they were.
std::vector<Sound> makeRideMusic()
{
    std::vector<Sound> out;
    for (const Style& style : kStyles)
        out.push_back(render(style));
    return out;
}

} // namespace soundgen
