/*
 * Tells the type registry about AudioSource and the asset library how to load a clip by name, so
 * both must run before a scene that uses them is loaded.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/wav_loader.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace tt {

void registerAudioTypes(TypeRegistry& registry) { registry.add<AudioSource>(); }

void registerAudioAssetKinds(Engine& engine) {
    engine.assets().registerKind(
        AudioClip::assetKind,
        [](AssetLibrary& library, const std::string& name, std::string& error) -> std::shared_ptr<const void> {
            // A file that fails to load gives null, with the reason in `error`.
            return loadWavFile(library.root() / "sounds" / (name + ".wav"), name, error);
        });
}

} // namespace tt
