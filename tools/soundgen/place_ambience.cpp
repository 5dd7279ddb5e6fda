// Looped ambiences of the five chapter places. Every layer repeats a whole number of times per
// loop (noise is filtered round the loop, calls and knocks wrap), so the join cannot be heard.
#include "loop_level.h"
#include "music_effects.h"
#include "sound.h"

#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;
// 110250 samples, five seconds.
constexpr std::size_t kLength = 5 * kRate;
// Every ambience plays at this loudness; the game sets their volume on top.
constexpr double kAmbienceRms = 0.16;

// Phase in radians for a wave that runs `cycles` times per loop. cycles must be whole, or the wave
// will not meet itself at the join.
double cyclePhase(std::size_t i, double cycles) { return kTwoPi * cycles * static_cast<double>(i) / kLength; }

Samples noiseLoop(Rng& rng)
{
    Samples n(kLength);
    for (float& x : n)
        x = static_cast<float>(rng.bipolar());
    return n;
}

// Takes a function that builds the filter, so each call starts with fresh state. Levelling the
// result keeps the callers' mix weights independent of the cutoff chosen.
template <typename Make>
Samples filtered(const Samples& noise, Make&& make)
{
    auto filter = make();
    Samples out = filterLooped(noise, 2, [&](float x) { return filter.process(x); });
    normalise(out, 1.0f);
    return out;
}

// Surf: a low wash that swells `swells` times per loop, with foam hiss at each crest.
Samples surf(Rng& rng, double swells, double rumbleHz)
{
    const Samples noise = noiseLoop(rng);
    const Samples low = filtered(noise, [&] { return Biquad::lowpass(kRate, rumbleHz, 0.7); });
    const Samples high = filtered(noise, [&] { return Biquad::bandpass(kRate, 3200, 0.7); });
    Samples out(kLength);
    for (std::size_t i = 0; i < kLength; ++i) {
        // swells has to be whole, as a part-finished swell would jump at the join. With 4, each
        // lasts 1.25 s.
        const double phase = std::fmod(swells * static_cast<double>(i) / kLength, 1.0);
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(phase, 0.7)), 2.0);
        out[i] = static_cast<float>(low[i] * (0.3 + 0.7 * swell) + 0.45 * high[i] * swell * swell);
    }
    return out;
}

// A gull's cry: a falling, buzzing whistle in two or three pulses.
Samples gullCall(Rng& rng, double pitch)
{
    Samples out(secondsToSamples(kRate, 0.9));
    const int pulses = 2 + static_cast<int>(rng.uniform() * 2.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Runs from 0 to 1 in each pulse; two pulses take 0.4 s each. The envelope below is 0 at
        // both ends, which hides the jump in pitch from one pulse to the next.
        const double within = std::fmod(t * pulses / 0.8, 1.0);
        // The remaining 0.1 s of the buffer stays silent.
        if (t >= 0.8) break;
        // Falls from 1.25 to 0.9 of the pitch, so a call at 1500 slides from 1875 Hz to 1350 Hz.
        const double f = pitch * (1.25 - 0.35 * within);
        phase += f / kRate;
        const double env = std::sin(std::numbers::pi * within) * (1.0 - 0.3 * t);
        const double buzz = 1.0 + 0.35 * std::sin(kTwoPi * 38.0 * t);
        out[i] = static_cast<float>(env * buzz * (std::sin(kTwoPi * phase) + 0.3 * std::sin(2.0 * kTwoPi * phase)));
    }
    return out;
}

// Wind: noise through a band that wanders, louder in gusts.
Samples wind(Rng& rng, double centre, double wander, double gusts)
{
    const Samples noise = noiseLoop(rng);
    Biquad band = Biquad::bandpass(kRate, centre, 0.9);
    // Position in the loop, kept outside the lambda. It wraps at kLength so that the second pass
    // sees the same drift and gusts as the first; without that the filter would not settle into a
    // repeating state.
    std::size_t i = 0;
    Samples out = filterLooped(noise, 2, [&](float x) {
        // The weights 0.6 and 0.4 hold drift within -1 and 1, so wander is the largest share by
        // which the centre moves: 420 Hz with 0.5 stays between 210 and 630 Hz.
        const double drift = std::sin(cyclePhase(i, 1.0)) * 0.6 + std::sin(cyclePhase(i, 3.0) + 1.3) * 0.4;
        // Retuning every 64 samples, about 3 ms, is fine enough for such slow movement and saves
        // working out coefficients for each sample.
        if (i % 64 == 0)
            band.setBandpass(kRate, centre * (1.0 + wander * drift), 0.9);
        const double gust = 0.55 + 0.45 * std::pow(0.5 + 0.5 * std::sin(cyclePhase(i, gusts) - 1.0), 2.0);
        i = (i + 1) % kLength;
        return static_cast<float>(band.process(x) * gust);
    });
    normalise(out, 1.0f);
    return out;
}

// A short knock of stone on stone, or a clank of steel when `ring` is long.
Samples knock(Rng& rng, double freq, double ring)
{
    Samples out(secondsToSamples(kRate, 0.6));
    auto body = Biquad::bandpass(kRate, freq, 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hit = body.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.012);
        // The second partial at 2.76 times the pitch is not a harmonic, which makes the tone read
        // as a struck solid and not as a musical note.
        const double tone = std::sin(kTwoPi * freq * t) * 0.6 + std::sin(kTwoPi * freq * 2.76 * t) * 0.3;
        out[i] = static_cast<float>(hit + tone * std::exp(-t / ring) * smoothStep(0.0, 0.001, t));
    }
    return out;
}

// Returns the repeats alone, so callers add the dry sound themselves. Several passes let repeats
// that run past the end come round to the start.
Samples echoed(const Samples& dry, double delaySeconds, float feedback)
{
    Echo echo(kRate, secondsToSamples(kRate, delaySeconds), feedback);
    return filterLooped(dry, 3, [&](float x) { return echo.process(x); });
}

// The final level is set here, so the gains inside each place only decide the balance between its
// layers.
Sound finish(const char* name, Samples s)
{
    levelLoop(s, kAmbienceRms);
    return Sound{name, kRate, std::move(s)};
}

Sound beach()
{
    Rng rng(0xA4B1);
    // The calls are added after scaling, so their gains are relative to the lowered surf.
    Samples s = surf(rng, 1.0, 500);
    scale(s, 0.8f);
    addWrapped(s, secondsToSamples(kRate, 1.1), gullCall(rng, 1500), 0.25f);
    addWrapped(s, secondsToSamples(kRate, 3.6), gullCall(rng, 1750), 0.18f);
    return finish("ambience_beach.wav", std::move(s));
}

Sound dunes()
{
    Rng rng(0xD0E5);
    Samples s = wind(rng, 420, 0.5, 2.0);
    // A higher, steadier wind with its own noise and one gust per loop against two, so the layers
    // do not swell together.
    const Samples whistle = wind(rng, 1300, 0.25, 1.0);
    for (std::size_t i = 0; i < kLength; ++i)
        s[i] = 0.9f * s[i] + 0.25f * whistle[i];
    return finish("ambience_dunes.wav", std::move(s));
}

Sound quarry()
{
    Rng rng(0x9A44);
    Samples s = wind(rng, 260, 0.3, 1.0);
    scale(s, 0.6f);
    Samples knocks(kLength);
    const double at[] = {0.4, 0.75, 2.3, 3.9};
    for (double t : at)
        addWrapped(knocks, secondsToSamples(kRate, t), knock(rng, rng.uniform(700, 1100), 0.03), 0.5f);
    // A knock at 0.4 s is answered at 0.81 s. The one at 3.9 s has its third repeat at 5.13 s,
    // which falls at 0.13 s of the next round.
    const Samples echoes = echoed(knocks, 0.41, 0.5f);
    Samples gravel(kLength);
    // Forty very short, quiet knocks at random places blend into a trickle of small stones.
    for (int k = 0; k < 40; ++k)
        addWrapped(gravel, static_cast<std::size_t>(rng.uniform(0.0, 1.0) * kLength), knock(rng, 3000, 0.004),
                   static_cast<float>(rng.uniform(0.03, 0.08)));
    for (std::size_t i = 0; i < kLength; ++i)
        s[i] += 0.6f * knocks[i] + 0.5f * echoes[i] + gravel[i];
    return finish("ambience_quarry.wav", std::move(s));
}

Sound harbour()
{
    Rng rng(0x4A7B);
    Samples s = surf(rng, 4.0, 300);  // small water slapping on the quay wall
    scale(s, 0.7f);
    addWrapped(s, secondsToSamples(kRate, 2.2), gullCall(rng, 1300), 0.15f);
    Samples rigging(kLength);
    addWrapped(rigging, secondsToSamples(kRate, 0.9), knock(rng, 1900, 0.25), 0.15f);
    addWrapped(rigging, secondsToSamples(kRate, 3.3), knock(rng, 2300, 0.25), 0.12f);
    // Fresh noise below 120 Hz gives a steady distant rumble that does not follow the swell of the
    // water.
    const Samples far = filtered(noiseLoop(rng), [&] { return Biquad::lowpass(kRate, 120, 0.7); });
    for (std::size_t i = 0; i < kLength; ++i)
        s[i] += rigging[i] + 0.35f * far[i];
    return finish("ambience_harbour.wav", std::move(s));
}

Sound yard()
{
    Rng rng(0x7A2D);
    Samples s(kLength);
    // Mains hum of motors and lamps: 50 Hz and its harmonics, a whole number of cycles per loop.
    for (std::size_t i = 0; i < kLength; ++i) {
        // 50 Hz times the 5 s of the loop gives 250 whole cycles. The 5.0 is the loop length in
        // seconds and must change along with kLength.
        const double t = cyclePhase(i, 50.0 * 5.0);
        s[i] = static_cast<float>(0.5 * std::sin(t) + 0.3 * std::sin(2 * t) + 0.18 * std::sin(3 * t) +
                                  0.08 * std::sin(5 * t));
    }
    const Samples hiss = filtered(noiseLoop(rng), [&] { return Biquad::highpass(kRate, 2500, 0.7); });
    Samples press(kLength);
    // Four strokes 1.25 s apart fill the 5 s exactly, so the step from the last stroke at 3.75 s
    // to the first of the next round is as long as the others. Each low thud is followed 0.18 s
    // later by a higher clank.
    for (int k = 0; k < 4; ++k) {
        addWrapped(press, secondsToSamples(kRate, 1.25 * k), knock(rng, 95, 0.09), 0.9f);
        addWrapped(press, secondsToSamples(kRate, 1.25 * k + 0.18), knock(rng, 1500, 0.12), 0.25f);
    }
    const Samples echoes = echoed(press, 0.23, 0.35f);
    for (std::size_t i = 0; i < kLength; ++i)
        s[i] = 0.45f * s[i] + 0.12f * hiss[i] + 0.8f * press[i] + 0.3f * echoes[i];
    return finish("ambience_yard.wav", std::move(s));
}

} // namespace

// Each place seeds its own Rng, so changing one leaves the sound of the others as it was.
std::vector<Sound> makeAmbiences() { return {beach(), dunes(), quarry(), harbour(), yard()}; }

} // namespace soundgen
