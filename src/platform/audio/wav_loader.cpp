/*
 * Turns a WAV file into a mono AudioClip. loadWavFile() reads the whole file and passes it to
 * decodeWav(), which finds the chunks, checks the format and only then converts the samples. The
 * helpers return their fault as text, empty for success, and decodeWav() puts the label in front
 * of it. Only 16-bit PCM in mono or stereo is accepted.
 */
#include "platform/audio/wav_loader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace tt {

namespace {

// WAV numbers are little-endian; building them from bytes works on any host and at any alignment.
// The bytes 44 AC 00 00 in hex give 44100.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

// `data` points into the caller's bytes and owns nothing, so those bytes must outlive it.
struct Chunks {
    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
};

// Walks the RIFF chunks; an empty string means the layout is sound.
std::string findChunks(const std::vector<std::uint8_t>& bytes, Chunks& out) {
    // Checking for 12 bytes first keeps both comparisons inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file (no RIFF/WAVE header)";
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + at;
        const std::size_t size = readU32(header + 4);
        const std::size_t body = at + 8;
        // Comparing with what is left avoids adding `size` to an offset; the loop condition
        // guarantees that `body` is not past the end.
        if (size > bytes.size() - body) {
            if (std::memcmp(header, "data", 4) == 0) return "the data chunk runs past the end of the file";
            break;  // a cut-off trailing chunk (tags and the like) costs no sound
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) return "the fmt chunk is too short";
            const std::uint8_t* f = bytes.data() + body;
            // The fields lie at offsets 0, 2, 4 and 14, which is why at least 16 bytes are
            // required. Longer fmt chunks pass, and their extra bytes are ignored.
            out.format = Format{readU16(f), readU16(f + 2), readU32(f + 4), readU16(f + 14)};
        } else if (std::memcmp(header, "data", 4) == 0) {
            out.data = bytes.data() + body;
            out.dataSize = size;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header is 6 bytes after the
        // body. Unknown chunks are stepped over the same way.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // Checked after the walk, so the two chunks may come in either order; if one is repeated, the
    // last counts.
    if (!out.format) return "no fmt chunk";
    if (!out.data) return "no data chunk";
    return {};
}

std::string checkFormat(const Format& f) {
    if (f.tag != 1) return "format " + std::to_string(f.tag) + " is not plain PCM; expects 16-bit PCM";
    if (f.bits != 16) return std::to_string(f.bits) + "-bit samples; expects 16-bit PCM";
    if (f.channels != 1 && f.channels != 2) return std::to_string(f.channels) + " channels; expects mono or stereo";
    if (f.sampleRate == 0) return "a sample rate of 0";
    return {};
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                     const std::string& label, std::string& error) {
    Chunks chunks;
    std::string fault = findChunks(bytes, chunks);
    // The format is only dereferenced once findChunks() has reported no fault, which means it is
    // set.
    if (fault.empty()) fault = checkFormat(*chunks.format);
    if (!fault.empty()) {
        error = label + ": " + fault;
        return nullptr;
    }
    const Format& f = *chunks.format;
    const std::size_t frameBytes = 2u * f.channels;
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of stereo make 2 frames. An
    // empty data chunk gives a clip without samples.
    const std::size_t frames = chunks.dataSize / frameBytes;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(f.sampleRate);
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < f.channels; ++c) {
            // The cast to a signed type brings back negative samples: 0x8000 becomes -32768 and,
            // after the division, -1.0.
            const auto raw = static_cast<std::int16_t>(readU16(chunks.data + i * frameBytes + 2 * c));
            sum += static_cast<float>(raw) / 32768.0f;
        }
        // Stereo is averaged, which keeps the result within -1..1.
        clip->samples[i] = sum / static_cast<float>(f.channels);
    }
    return clip;
}

std::shared_ptr<AudioClip> loadWavFile(const std::filesystem::path& file, const std::string& name,
                                       std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Names both the sound asked for and the path tried, since the caller may have built the
        // path from the name.
        error = "no sound '" + name + "' (" + file.string() + ")";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(bytes, name, file.string(), error);
}

} // namespace tt
