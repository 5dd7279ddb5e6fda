/*
 * Takes the game from its arguments to an exit code. runGame parses them and passes the options to
 * runWithOptions, which builds the engine, installs devices, attaches scripted input or a
 * recorder, loads the first scene and enters the frame loop. The loop steps the engine by the
 * clock in live windowed play and by a fixed 1/60 s otherwise, until a stop rule holds. Timing
 * figures, recording, screenshot and final report come after the loop, while the engine still
 * exists.
 */
#include "runner/game_runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/game_types.h"
#include "platform/core/engine.h"
#include "platform/core/report.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input.h"
#include "platform/null/null_services.h"
#include "platform/platform_types.h"
#include "platform/prefs/preference_store.h"
#include "runner/frame_pacer.h"
#include "runner/frame_timing.h"
#include "runner/input_quiet.h"

#ifndef TT_ASSET_DIR
#define TT_ASSET_DIR "assets"
#endif

namespace tt {

// The environment variable wins without a check, while folders near the executable count only if
// they hold a scenes folder. A program at /opt/t/bin/game tries /opt/t/bin/assets, /opt/t/assets
// and /opt/t/share/tideline/assets, then falls back on the compiled-in path.
std::filesystem::path findAssetRoot() {
    if (const char* env = std::getenv("TIDELINE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // This link is a Linux feature; where it cannot be read, ec is set and the search is skipped.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                         exe.parent_path().parent_path() / "share" / "tideline" / "assets"})
            if (std::filesystem::is_directory(dir / "scenes")) return dir;
    }
    return TT_ASSET_DIR;
}

// An empty variable counts as unset. With neither set, the file name is relative and lands in the
// working directory.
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
    // The top nodes are copied to a list first, so the loop does not walk the scene's own
    // container while contributors run.
    for (Node* top : [&] {
             std::vector<Node*> v;
             for (auto& c : engine.scene().root().children()) v.push_back(c.get());
             return v;
         }()) {
        for (auto* contributor : top->getInChildren<ReportContributor>(true)) contributor->contributeReport(report);
    }
    // Parsed back from text so that the preferences nest as JSON rather than appear as one quoted
    // string.
    report["prefs"] = nlohmann::json::parse(engine.prefs().toJson());
    report["log"] = engine.log().history();
    return report;
}

namespace {

struct StopRule {
    std::optional<unsigned long long> frames;
    std::optional<double> seconds;
    // The first rule that holds ends the run; a limit that is not set never does.
    bool shouldStop(Engine& engine, double elapsed) const {
        if (engine.quitRequested()) return true;
        if (frames && engine.time().frameCount() >= *frames) return true;
        // The small allowance covers rounding: sixty steps of 1/60 s may add up to just under 1,
        // and --seconds 1 would then run a frame too many.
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
        // With fixed steps this is the time at the end of the frame, as simulated is only moved on
        // further down: the first frame gets 1/60.
        double now = simulated + fixedDelta;
        if (realClock) {
            const auto t = Clock::now();
            delta = std::chrono::duration<double>(t - last).count();
            last = t;
            now = std::chrono::duration<double>(t - start).count();
            // last has already moved on, so time spent minimised is not made up in one jump
            // afterwards. now keeps running, so --seconds still counts that time.
            if (device && device->suspended && device->suspended()) delta = 0.0;
        }
        simulated += delta;
        engine.runFrame(delta, now);
        if (pacer) {
            // The menu or a paused ride, left alone for a while in live play, rests at a lower frame rate.
            const double untouched = quiet.frame(engine.input(), now);
            const bool still = engine.loadedSceneName() == "Menu" || engine.time().timeScale() <= 0.0f;
            // Set before the wait, so that the deadline the pacer works out next already uses the
            // new period.
            pacer->rest(realClock && untouched >= 2.0 && still);
            pacer->waitAfterFrame();
        }
        if (timing) timing->frameDone();
        // Zero means no periodic report, and testing it first also avoids a division by zero.
        if (o.reportEvery && engine.time().frameCount() % o.reportEvery == 0)
            out << buildRunReport(engine).dump() << std::endl;
        // Live play is limited by elapsed time and fixed steps by simulated time, so a headless
        // --seconds 10 is about 600 frames however long they take.
        if (stop.shouldStop(engine, realClock ? now : simulated)) break;
    }
    return 0;
}

}  // namespace

// Returns 0 after a run or the help text, 1 if the first scene does not load, and 2 if the input
// file or the recorder cannot be set up.
int runWithOptions(const RunOptions& o, const DeviceHooks* device, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << usageText();
        return 0;
    }
    // Taken before the engine is built, so the start-up figure of a timedemo includes that work.
    const auto launched = FrameTiming::Clock::now();
    const auto prefsPath = o.prefs.empty() ? defaultPrefsPath() : std::filesystem::path(o.prefs);
    // The default seed is fixed, so runs without --seed all start from the same one.
    auto engine = createGameEngine(findAssetRoot(), prefsPath, o.seed.value_or(12345u));
    // These go in first, so the engine has devices even when the install below is skipped or
    // fails.
    useNullDevices(*engine);

    bool windowed = false;
    if (!o.headless) {
        std::string why = "this build has no window";
        if (device && device->install && device->install(*engine, o, why)) windowed = true;
        else err << "tideline: no window (" << why << "); running headless\n";
    }
    if (!o.inputs.empty()) {
        auto script = loadInputScript(o.inputs);
        if (!script.ok) {
            err << "tideline: " << script.message << "\n";
            return 2;
        }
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
        // The engine takes ownership on the next line; this plain pointer is kept to finish the
        // recording after the loop and is good only while the engine lives.
        recorder = system.get();
        engine->addSystem(std::move(system));
    }
    const std::string first = o.level.empty() ? "Menu" : o.level;
    if (!engine->loadSceneNow(first)) {
        err << "tideline: cannot start: " << engine->log().history().back() << "\n";
        return 1;
    }
    // Headless runs without a stop rule would never end.
    RunOptions effective = o;
    // An input file counts as a stop rule, since the loop ends when its source is finished. The
    // test is on windowed rather than o.headless, so a window that failed to open is covered too.
    if (!windowed && !o.frames && !o.seconds && o.inputs.empty()) {
        effective.seconds = 10.0;
        err << "tideline: headless run without --frames or --seconds stops after 10 s of game\n";
    }
    std::optional<FrameTiming> timing;
    if (o.timedemo) timing.emplace(launched);
    runLoop(*engine, effective, windowed, device, out, timing ? &*timing : nullptr);
    if (timing) timing->print(out, windowed);
    if (recorder) recorder->finish(engine->time().frameCount());
    if (!o.screenshot.empty() && !engine->renderer().saveScreenshot(o.screenshot))
        err << "tideline: no screenshot written to " << o.screenshot << " (nothing was rendered)\n";
    if (o.report) out << buildRunReport(*engine).dump(2) << std::endl;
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
