/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one go.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {
namespace {

// Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is stored as 34
// 12.
void putU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, std::uint32_t v)
{
    putU16(out, static_cast<std::uint16_t>(v & 0xffff));
    putU16(out, static_cast<std::uint16_t>(v >> 16));
}

std::int16_t toPcm(float x)
{
    // Clamping first makes loud samples saturate instead of wrapping round: 1.5 gives 32767, and
    // -1 gives -32767.
    const double scaled = std::round(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(scaled);
}

} // namespace

std::string writeWav(const std::filesystem::path& path, const Sound& sound)
{
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The size of everything after this field: the file length less 8 bytes.
    putU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    putU32(bytes, 16);
    putU16(bytes, 1); // PCM
    putU16(bytes, 1); // mono
    putU32(bytes, rate);
    // Bytes per second, then bytes per sample frame and bits per sample.
    putU32(bytes, rate * 2);
    putU16(bytes, 2);
    putU16(bytes, 16);
    bytes += "data";
    putU32(bytes, dataBytes);
    for (float s : sound.samples)
        putU16(bytes, static_cast<std::uint16_t>(toPcm(s)));

    // Replaces an existing file but does not create missing folders; that ends in the first error.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot open for writing";
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        return "write failed";
    return {};
}

} // namespace soundgen
