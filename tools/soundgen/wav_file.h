#pragma once

#include "sound.h"

#include <filesystem>
#include <string>

namespace soundgen {

// Writes 16-bit mono PCM. Returns an empty string on success, otherwise what went wrong.
std::string writeWav(const std::filesystem::path& path, const Sound& sound);

} // namespace soundgen
