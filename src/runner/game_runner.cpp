#include "runner/game_runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/game_types.h"
#include "platform/app/crash_report.h"
#include "platform/app/run_log.h"
#include "platform/core/engine.h"
#include "platform/core/report.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input.h"
#include "platform/platform_types.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_files.h"
#include "runner/frame_pacer.h"
#include "platform/ui/canvas_focus.h"
#include "runner/frame_timing.h"
#include "runner/input_quiet.h"

#ifndef TT_VERSION
#define TT_VERSION "0"
#endif
#ifndef TT_ASSET_DIR
#define TT_ASSET_DIR "assets"
#endif

namespace tt {

std::filesystem::path findAssetRoot() {
    if (const char* env = std::getenv("TIDELINE_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                         exe.parent_path().parent_path() / "share" / "tideline" / "assets"})
            if (std::filesystem::is_directory(dir / "scenes")) return dir;
    }
    return TT_ASSET_DIR;
}

std::filesystem::path defaultPrefsPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tideline" / "prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tideline" / "prefs.json";
    return "tideline-prefs.json";
}

std::unique_ptr<Engine> createGameEngine(const std::filesystem::path& assetRoot,
                                         const std::filesystem::path& prefsFile, unsigned seed) {
    EngineConfig config;
    config.assetRoot = assetRoot;
    config.prefsFile = prefsFile;
    config.seed = seed;
    auto engine = std::make_unique<Engine>(config);
    registerPlatformTypes(engine->types());
    registerGameTypes(engine->types());
    installPlatformSystems(*engine);
    return engine;
}

nlohmann::json buildRunReport(Engine& engine) {
    nlohmann::json report;
    report["scene"] = engine.loadedSceneName();
    report["frames"] = engine.time().frameCount();
    report["gameTime"] = engine.time().time();
    report["physicsSteps"] = engine.physicsStepCount();
    // Said even where nothing contributes them: in a level there is no main menu, mostly no advert.
    report["menu"] = {{"mode", nullptr}, {"screen", nullptr}};
    report["ads"]["showing"] = false;
    for (Node* top : [&] {
             std::vector<Node*> v;
             for (auto& c : engine.scene().root().children()) v.push_back(c.get());
             return v;
         }()) {
        for (auto* contributor : top->getInChildren<ReportContributor>(true)) contributor->contributeReport(report);
    }
    if (auto* focus = engine.system<CanvasFocus>()) {
        const std::string path = focus->focusedPath();
        report["menu"]["focus"] = path.empty() ? nlohmann::json() : nlohmann::json(path);
    }
    report["prefs"] = nlohmann::json::parse(engine.prefs().toJson());
    report["log"] = engine.log().history();
    return report;
}

namespace {

// Names and paths come from files and may hold bytes that are not UTF-8; those print as U+FFFD.
std::string reportText(const nlohmann::json& report, int indent) {
    return report.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A headless run always ends: at the input file's end line, at --frames or --seconds, or else
// this long after the input file's last event (or after the start).
constexpr unsigned long long kHeadlessTailFrames = 600;

void limitHeadlessRun(RunOptions& run, const InputScript* script, std::ostream& err) {
    if (run.frames || run.seconds || (script && script->endFrame)) return;
    if (!script) {
        run.seconds = 10.0;
        err << "tideline: headless run without --frames or --seconds stops after 10 s of game\n";
        return;
    }
    const unsigned long long last = script->events.empty() ? 0 : script->events.back().frame;
    run.frames = last + kHeadlessTailFrames;
    err << "tideline: " << run.inputs << " has no end line; the headless run stops at frame " << *run.frames
        << ", 10 s of game after its last event\n";
}

struct StopRule {
    std::optional<unsigned long long> frames;
    std::optional<double> seconds;
    bool shouldStop(Engine& engine, double elapsed) const {
        if (engine.quitRequested()) return true;
        if (frames && engine.time().frameCount() >= *frames) return true;
        if (seconds && elapsed + 1e-9 >= *seconds) return true;
        if (auto* src = engine.inputSource(); src && src->finished(engine.time().frameCount())) return true;
        return false;
    }
};

int runLoop(Engine& engine, const RunOptions& o, bool windowed, const DeviceHooks* device, std::ostream& out,
            FrameTiming* timing) {
    const StopRule stop{o.frames, o.seconds};
    const double fixedDelta = 1.0 / 60.0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    double simulated = 0.0;
    // A timedemo steps the game as recorded, one fixed frame at a time, however long drawing takes.
    // So does a played or recorded input file: its frames then mean the same game time as in a
    // headless run, and the ride comes out the same.
    const bool scripted = !o.inputs.empty() || !o.record.empty();
    const bool realClock = windowed && !timing && !scripted;
    // A timedemo draws as fast as it can; every other windowed run is held to the display's rate.
    std::optional<FramePacer> pacer;
    if (windowed && !timing) pacer.emplace(device && device->refreshHz ? device->refreshHz() : 0.0);
    InputQuiet quiet;
    while (true) {
        double delta = fixedDelta;
        double now = simulated + fixedDelta;
        if (realClock) {
            const auto t = Clock::now();
            delta = std::chrono::duration<double>(t - last).count();
            last = t;
            now = std::chrono::duration<double>(t - start).count();
            if (device && device->suspended && device->suspended()) delta = 0.0;
        }
        simulated += delta;
        engine.runFrame(delta, now);
        if (pacer) {
            // The menu or a paused ride, left alone for a while in live play, rests at a lower frame rate.
            const double untouched = quiet.frame(engine.input(), now);
            const bool still = engine.loadedSceneName() == "Menu" || engine.time().timeScale() <= 0.0f;
            pacer->rest(realClock && untouched >= 2.0 && still);
            pacer->waitAfterFrame();
        }
        if (timing) timing->frameDone();
        if (o.reportEvery && engine.time().frameCount() % o.reportEvery == 0)
            out << reportText(buildRunReport(engine), -1) << std::endl;
        if (stop.shouldStop(engine, realClock ? now : simulated)) break;
    }
    return 0;
}

}  // namespace

int runWithOptions(const RunOptions& o, const DeviceHooks* device, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << usageText();
        return 0;
    }
    if (o.version) {
        out << "tideline " << TT_VERSION << "\n";
        return 0;
    }
    const auto launched = FrameTiming::Clock::now();
    // A player's run keeps a log file and a crash report; headless runs are tools and tests.
    // Both outlive the engine, which may still log as it shuts down.
    std::unique_ptr<RunLog> runLog;
    std::optional<CrashReport> crashReport;
    std::string logFault;
    if (!o.headless && device) {
        runLog = std::make_unique<RunLog>(defaultLogFolder(), logFault);
        crashReport.emplace(*runLog);
    }
    const auto prefsPath = o.prefs.empty() ? defaultPrefsPath() : std::filesystem::path(o.prefs);
    if (std::string fault = prefs::unusablePathFault(prefsPath); !fault.empty()) {
        err << "tideline: cannot keep preferences at " << prefsPath.string() << ": " << fault << "\n";
        return 2;
    }
    auto engine = createGameEngine(findAssetRoot(), prefsPath, o.seed.value_or(12345u));

    if (runLog) engine->log().setSink([log = runLog.get()](std::string_view text) { log->line(text); });
    if (!logFault.empty()) engine->log().line(logFault);
    bool windowed = false;
    if (!o.headless) {
        std::string why = "this build has no window";
        DeviceRequest request;
        request.vsync = !o.timedemo;
        request.keepFrame = !o.screenshot.empty();
        request.renderScale = o.renderScale;
        request.fullscreen = o.fullscreen;
        std::optional<QuietLibraries> quiet;
        if (runLog) quiet.emplace(*runLog);
        if (device && device->install && device->install(*engine, request, why)) windowed = true;
        quiet.reset();
        const std::string headless = "tideline: no window (" + why + "); running headless";
        if (!windowed && runLog) runLog->line(headless);
        else if (!windowed) err << headless << "\n";
    }
    RunOptions effective = o;
    if (!o.inputs.empty()) {
        auto script = loadInputScript(o.inputs);
        if (!script.ok) {
            err << "tideline: " << script.message << "\n";
            return 2;
        }
        if (!windowed) limitHeadlessRun(effective, &script.script, err);
        engine->setInputSource(std::make_unique<ScriptedInputSource>(std::move(script.script)));
    }
    InputRecorderSystem* recorder = nullptr;
    if (!o.record.empty()) {
        std::string why;
        auto system = InputRecorderSystem::create(*engine, o.record, why);
        if (!system) {
            err << "tideline: " << why << "\n";
            return 2;
        }
        recorder = system.get();
        engine->addSystem(std::move(system));
    }
    const std::string first = o.level.empty() ? "Menu" : o.level;
    if (!engine->loadSceneNow(first)) {
        err << "tideline: cannot start: " << engine->log().history().back() << "\n";
        return 1;
    }
    if (!windowed && o.inputs.empty()) limitHeadlessRun(effective, nullptr, err);
    std::optional<FrameTiming> timing;
    if (o.timedemo) timing.emplace(launched);
    runLoop(*engine, effective, windowed, device, out, timing ? &*timing : nullptr);
    if (timing) timing->print(out, windowed);
    if (recorder) recorder->finish(engine->time().frameCount());
    // However the run ended (window closed, quit, the end of a headless run), nothing set is lost.
    if (engine->prefs().hasUnsavedChanges()) engine->prefs().save();
    if (!o.screenshot.empty() && !engine->renderer().saveScreenshot(o.screenshot))
        err << "tideline: no screenshot written to " << o.screenshot << " (nothing was rendered)\n";
    if (o.report) out << reportText(buildRunReport(*engine), 2) << std::endl;
    return 0;
}

int runGame(int argc, char** argv, const DeviceHooks* device) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (!parsed.ok) {
        std::cerr << "tideline: " << parsed.error << "\n" << usageText();
        return 2;
    }
    return runWithOptions(parsed.options, device, std::cout, std::cerr);
}

} // namespace tt
