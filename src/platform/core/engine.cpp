#include "platform/core/engine.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/adverts/advert_service.h"
#include "platform/core/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"

namespace tt {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      assets_(std::make_unique<AssetLibrary>(config_.assetRoot, log_)),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
    scene_ = std::make_unique<Scene>(*this);
    registerTemplateAssets(*this);
    if (!config_.prefsFile.empty()) prefs_ = std::make_unique<PreferenceStore>(config_.prefsFile, log_);
}

Engine::~Engine() {
    // Behaviours may call services while they are destroyed.
    scene_.reset();
    systems_.clear();
}

void Engine::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }
void Engine::setAudio(std::unique_ptr<AudioOutput> a) { audio_ = std::move(a); }
void Engine::setGui(std::unique_ptr<ImmediateGui> g) { gui_ = std::move(g); }
void Engine::setApplication(std::unique_ptr<Application> a) { app_ = std::move(a); }
void Engine::setAdverts(std::unique_ptr<AdvertService> a) { adverts_ = std::move(a); }
void Engine::setPreferenceStore(std::unique_ptr<PreferenceStore> p) { prefs_ = std::move(p); }
void Engine::addSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

bool Engine::quitRequested() const { return app_ && app_->quitRequested(); }

std::filesystem::path Engine::resolveScenePath(const std::string& nameOrPath) const {
    const std::filesystem::path asPath(nameOrPath);
    if (nameOrPath.find('/') != std::string::npos || asPath.extension() == ".json") return asPath;
    const auto inAssets = config_.assetRoot / "scenes" / (nameOrPath + ".json");
    // A level started from a file elsewhere restarts, and finds its neighbours, in its own folder.
    if (!std::filesystem::exists(inAssets) && !lastSceneFolder_.empty()) {
        const auto beside = lastSceneFolder_ / (nameOrPath + ".json");
        if (std::filesystem::exists(beside)) return beside;
    }
    return inAssets;
}

bool Engine::loadSceneNow(const std::string& nameOrPath) {
    const auto file = resolveScenePath(nameOrPath);
    auto document = std::make_unique<nlohmann::json>();
    if (const LoadResult read = readSceneDocument(file, *document); !read.ok) {
        log_.line("scene not loaded: " + read.message);
        return false;
    }
    if (!buildScene(*document, file.string(), file.stem().string())) return false;
    loadedDocument_ = std::move(document);
    loadedLabel_ = file.string();
    lastSceneFolder_ = file.parent_path();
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
    if (adverts_) adverts_->update(realNow);

    scene_->runPendingStarts();
    while (time_.takeFixedStep()) {
        scene_->runFixedStep();
        for (auto& s : systems_) s->beforeSimulationStep(*this);
        scene_->physics().step(time_.fixedDeltaTime());
        ++physicsSteps_;
    }
    time_.endFixedSteps();
    alpha_ = time_.stepFraction();

    scene_->runFrame();
    scene_->runLateFrame();
    for (auto& s : systems_) s->beforeRender(*this);
    if (gui_) gui_->beginFrame();
    scene_->runGui();
    if (gui_) gui_->endFrame();
    if (renderer_) renderer_->render(*scene_, alpha_);
    if (audio_) audio_->update(*scene_, time_.deltaTime());

    scene_->flushDestroyed();
    for (auto& s : systems_) s->endOfFrame(*this);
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
