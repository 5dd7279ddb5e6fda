/*
 * Opens the OpenAL output with the engine's log and hands it to the engine only if that worked.
 */
#include "platform/audio/device/openal_audio.h"

#include "platform/audio/device/openal_audio_output.h"
#include "platform/core/engine.h"

namespace tt {

bool installOpenAlAudio(Engine& engine, std::string& error) {
    auto output = OpenAlAudioOutput::open(engine.log(), error);
    if (!output) return false;
    engine.setAudio(std::move(output));
    return true;
}

} // namespace tt
