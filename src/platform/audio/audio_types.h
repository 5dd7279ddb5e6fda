#pragma once

namespace tt {
class TypeRegistry;
class Engine;

// AudioSource, by the name scene files use.
void registerAudioTypes(TypeRegistry& registry);
// Asset kind "clip": assets/sounds/NAME.wav.
void registerAudioAssetKinds(Engine& engine);
} // namespace tt
