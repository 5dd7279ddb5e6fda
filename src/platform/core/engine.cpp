/*
 * Owns the services, systems and scene, and drives them through each frame in a fixed order:
 * input, pending starts, physics steps, frame hooks, GUI, picture, sound, then deletions. Scene
 * loads and restarts requested during a frame are only noted; runFrame carries them out at its
 * end, after the scene's hooks have returned. loadSceneNow keeps the document it read once
 * buildScene succeeds, and a restart gives that document to buildScene again.
 */
#include "platform/core/engine.h"

#include <cassert>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/adverts/advert_service.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/app/desktop_application.h"
#include "platform/core/scene_file.h"
#include "platform/null/null_services.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"

namespace tt {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      assets_(std::make_unique<AssetLibrary>(config_.assetRoot, log_)),
      // Headless until the app hands in real devices: every service is there from the start.
      prefs_(std::make_unique<PreferenceStore>(config_.prefsFile, log_)),
      app_(std::make_unique<DesktopApplication>(log_, false)),
      gui_(std::make_unique<NullGui>()),
      adverts_(std::make_unique<LocalAdvertProvider>()),
      renderer_(std::make_unique<NullRenderer>()),
      audio_(std::make_unique<NullAudio>()),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
    // Made in the body, when the services that the scene can reach through the engine already
    // exist.
    scene_ = std::make_unique<Scene>(*this);
    registerTemplateAssets(*this);
}

Engine::~Engine() {
    // Behaviours may call services while they are destroyed.
    scene_.reset();
    // Systems go after the scene but before the services, which are members and so outlive this
    // body.
    systems_.clear();
}

// A service is replaced, never taken away: behaviours reach them without checking.
void Engine::setRenderer(std::unique_ptr<Renderer> r) { assert(r); renderer_ = std::move(r); }
void Engine::setAudio(std::unique_ptr<AudioOutput> a) { assert(a); audio_ = std::move(a); }
void Engine::setGui(std::unique_ptr<ImmediateGui> g) { assert(g); gui_ = std::move(g); }
void Engine::setApplication(std::unique_ptr<Application> a) { assert(a); app_ = std::move(a); }
void Engine::setAdverts(std::unique_ptr<AdvertService> a) { assert(a); adverts_ = std::move(a); }
void Engine::setPreferenceStore(std::unique_ptr<PreferenceStore> p) { assert(p); prefs_ = std::move(p); }
void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

bool Engine::quitRequested() const { return app_->quitRequested(); }

std::filesystem::path Engine::resolveScenePath(const std::string& nameOrPath) const {
    const std::filesystem::path asPath(nameOrPath);
    if (nameOrPath.find('/') != std::string::npos || asPath.extension() == ".json") return asPath;
    return config_.assetRoot / "scenes" / (nameOrPath + ".json");
}

bool Engine::loadedSceneIsShipped() const {
    if (loadedSceneFile_.empty()) return false;
    std::error_code fileError;
    std::error_code folderError;
    // Both sides are made canonical, so links and dot-dot parts do not upset the comparison. Only
    // files directly in the folder match, not those in its subfolders.
    const auto folder = std::filesystem::weakly_canonical(loadedSceneFile_, fileError).parent_path();
    const auto shipped = std::filesystem::weakly_canonical(config_.assetRoot / "scenes", folderError);
    return !fileError && !folderError && folder == shipped;
}

bool Engine::loadSceneNow(const std::string& nameOrPath) {
    const auto file = resolveScenePath(nameOrPath);
    auto document = std::make_unique<nlohmann::json>();
    if (const LoadResult read = readSceneDocument(file, *document); !read.ok) {
        log_.line("scene not loaded: " + read.message);
        return false;
    }
    if (!buildScene(*document, file.string(), file.stem().string())) return false;
    // Replaced only after the build succeeded, so a failed load does not change what a later
    // restart builds from.
    loadedDocument_ = std::move(document);
    loadedLabel_ = file.string();
    loadedSceneFile_ = file;
    return true;
}

bool Engine::buildScene(const nlohmann::json& document, const std::string& label, const std::string& name) {
    const LoadResult result = loadSceneJson(*scene_, document, label, name);
    if (!result.ok) {
        log_.line("scene not loaded: " + result.message);
        return false;
    }
    // A scene starts the same however it was reached: on a step boundary, time running, the
    // random numbers from the seed. Runs then replay from their start bit for bit.
    time_.startScene();
    random_.seed(config_.seed);
    for (auto& s : systems_) s->sceneLoaded(*this);
    return true;
}

void Engine::runFrame(double realDelta, double realNow) {
    time_.beginFrame(realDelta, realNow);
    input_.beginFrame();
    if (inputSource_) inputSource_->poll(input_, time_.frameCount());
    for (auto& s : systems_) s->afterInput(*this);
    input_.clearButtonCommands();
    adverts_->update(realNow);

    scene_->runPendingStarts();
    // May run no times or several times in a frame. Within a step the behaviours go first, then
    // the systems, so what they change is in place when the physics world advances.
    while (time_.takeFixedStep()) {
        scene_->runFixedStep();
        for (auto& s : systems_) s->beforeSimulationStep(*this);
        scene_->physics().step(time_.fixedDeltaTime());
        ++physicsSteps_;
    }
    time_.endFixedSteps();
    // Taken after the last step of the frame, because the renderer uses it below.
    alpha_ = time_.stepFraction();

    scene_->runFrame();
    scene_->runLateFrame();
    for (auto& s : systems_) s->beforeRender(*this);
    gui_->beginFrame();
    scene_->runGui();
    gui_->endFrame();
    renderer_->render(*scene_, alpha_);
    audio_->update(*scene_, time_.deltaTime());

    // Deletion waits until the renderer and audio have finished with the scene.
    scene_->flushDestroyed();
    for (auto& s : systems_) s->endOfFrame(*this);
    // Both requests are cleared before they are acted on, so one made while the new scene is being
    // built survives to the next frame. If a load and a restart were both requested, the load wins
    // and the restart is dropped, even when the load fails.
    const bool restart = std::exchange(pendingRestart_, false);
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        pendingLoad_.reset();
        loadSceneNow(name);
    } else if (restart && loadedDocument_) {
        buildScene(*loadedDocument_, loadedLabel_, scene_->name());
    }
}

} // namespace tt
