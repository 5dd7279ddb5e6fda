#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/asset_library.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_state.h"

namespace tt {

class PreferenceStore;
class AdvertService;

struct EngineConfig {
    std::filesystem::path assetRoot = "assets";
    std::filesystem::path prefsFile;        // empty: the store lives in memory and cannot be saved
    unsigned seed = 12345u;
    int screenWidth = 1280;
    int screenHeight = 720;
};

// What a behaviour reaches through its scene: time, input, the world, scene loading, the
// preference store, devices and adverts. Nothing here is global, so that two engines can run
// side by side in one process.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    InputState& input() { return input_; }
    TypeRegistry& types() { return types_; }
    AssetLibrary& assets() { return *assets_; }
    Scene& scene() { return *scene_; }
    PreferenceStore& prefs() { return *prefs_; }
    bool hasPreferenceStore() const { return prefs_ != nullptr; }
    Application& app() { return *app_; }
    ImmediateGui& gui() { return *gui_; }
    AdvertService& adverts() { return *adverts_; }
    Renderer& renderer() { return *renderer_; }
    // Whether pictures need their pixels: not where the renderer shows nothing (headless).
    bool drawsPixels() const { return !renderer_ || renderer_->drawsPixels(); }
    AudioOutput& audio() { return *audio_; }
    const EngineConfig& config() const { return config_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }

    // Devices; the engine starts with the null ones and is never without one.
    void setInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }
    InputSource* inputSource() { return inputSource_.get(); }
    std::unique_ptr<InputSource> takeInputSource() { return std::move(inputSource_); }
    void setRenderer(std::unique_ptr<Renderer> r);
    void setAudio(std::unique_ptr<AudioOutput> a);
    void setGui(std::unique_ptr<ImmediateGui> g);
    void setApplication(std::unique_ptr<Application> a);
    void setAdverts(std::unique_ptr<AdvertService> a);
    void setPreferenceStore(std::unique_ptr<PreferenceStore> p);
    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* system() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Game state that outlives scenes, one object per type, made on first use and kept for the
    // engine's life (gone before the services, so it may hold things they handed out).
    template <class T>
    T& context() {
        auto& slot = contexts_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Scenes: by name (assets/scenes/NAME.json) or by a path to a scene file.
    bool loadSceneNow(const std::string& nameOrPath);
    void requestSceneLoad(const std::string& nameOrPath) { pendingLoad_ = nameOrPath; }
    // Builds the loaded scene again at the end of this frame from the document it was read from
    // (nothing is read from disk): everything in it, the physics world too, starts as at its load.
    void requestSceneRestart() { pendingRestart_ = true; }
    const std::string& loadedSceneName() const { return scene_->name(); }
    // The file the scene came from: a restart loads this again, wherever it lies.
    const std::filesystem::path& loadedSceneFile() const { return loadedSceneFile_; }
    // True when that file is one of the game's own (assets/scenes), so its level has neighbours.
    bool loadedSceneIsShipped() const;

    // One whole frame of the loop; realDelta in seconds, realNow since start-up.
    void runFrame(double realDelta, double realNow);
    // Fraction of a physics step that the last frame left in the accumulator.
    float interpolationAlpha() const { return alpha_; }
    bool quitRequested() const;
    std::uint64_t physicsStepCount() const { return physicsSteps_; }

private:
    std::filesystem::path resolveScenePath(const std::string& nameOrPath) const;
    bool buildScene(const nlohmann::json& document, const std::string& label, const std::string& name);

    EngineConfig config_;
    Log log_;
    Time time_;
    Random random_;
    InputState input_;
    TypeRegistry types_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ImmediateGui> gui_;
    std::unique_ptr<AdvertService> adverts_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<InputSource> inputSource_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingLoad_;
    std::filesystem::path loadedSceneFile_;
    bool pendingRestart_ = false;
    std::unique_ptr<nlohmann::json> loadedDocument_;
    std::string loadedLabel_;
    int screenWidth_;
    int screenHeight_;
    float alpha_ = 0.0f;
    std::uint64_t physicsSteps_ = 0;
    std::map<std::type_index, std::shared_ptr<void>> contexts_;
};

} // namespace tt
