/*
 * Gathers the registrations of the separate subsystems behind two calls, one filling a
 * TypeRegistry with component types and the other giving an Engine its asset kinds and systems.
 */
#include "platform/platform_types.h"

#include "platform/anim/animation.h"
#include "platform/audio/audio_types.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_types.h"
#include "platform/input/scene_input_tape.h"
#include "platform/render/render_types.h"
#include "platform/render/texture_loader.h"
#include "platform/ui/ui_types.h"

namespace tt {

void registerPlatformTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerAnimationTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerRenderTypes(registry);
}

void installPlatformSystems(Engine& engine) {
    registerAnimationAssetKind(engine);
    // The animation system is built here and handed over, while UI and scene input are set up by
    // their own install functions.
    engine.addSystem(std::make_unique<AnimationSystem>());
    registerAudioAssetKinds(engine);
    registerTextureAssetKind(engine);
    registerRenderAssetKinds(engine);
    installUiSystems(engine);
    SceneInputTape::install(engine);
}

} // namespace tt
