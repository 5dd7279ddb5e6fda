#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tt {

// 16-bit PCM WAV, mono or stereo (stereo is averaged to mono). Anything else is refused with
// `error` naming the file (`label`) and the fault.
std::shared_ptr<AudioClip> decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                     const std::string& label, std::string& error);
std::shared_ptr<AudioClip> loadWavFile(const std::filesystem::path& file, const std::string& name,
                                       std::string& error);

} // namespace tt
