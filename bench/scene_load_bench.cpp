/*
 * Times loadSceneNow on engines fitted with null devices, so no real window or sound device is
 * involved. The first two benchmarks build one engine before the timing loop and load the same
 * scene into it again and again, so what the engine keeps between loads is reused. The last one
 * builds its engine inside the loop, so its figure includes engine construction and destruction as
 * well as the load.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/null/null_services.h"
#include "runner/game_runner.h"

namespace {

// A scene of about a thousand nodes: rows of course boxes with colliders and meshes, like a long level.
std::filesystem::path writeBigScene() {
    // The process id in the folder name keeps two runs at the same time from writing to, or
    // deleting, each other's scene.
    const auto dir = std::filesystem::temp_directory_path() / ("tideline-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    nlohmann::json nodes = nlohmann::json::array();
    // Each group is a node with 19 children, so 50 groups give 50 * 20 = 1000 nodes.
    for (int group = 0; group < 50; ++group) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 19; ++i) {
            children.push_back({{"name", "Piece" + std::to_string(i)},
                                {"position", {0, 0, i * 2.0}},
                                {"components",
                                 {{{"type", "BoxCollider"}, {"size", {4, 1, 2}}},
                                  {{"type", "MeshFilter"}, {"recipe", "box"}, {"size", {4, 1, 2}}},
                                  {{"type", "MeshRenderer"}, {"materials", {"sand"}}}}}});
        }
        nodes.push_back({{"name", "Group" + std::to_string(group)},
                         {"position", {0, 0, group * 40.0}},
                         {"children", children}});
    }
    const auto file = dir / "big.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned and loaded.
    std::ofstream(file) << nlohmann::json{{"nodes", nodes}}.dump();
    return file;
}

void BM_LoadSceneOfAThousandNodes(benchmark::State& state) {
    const auto file = writeBigScene();
    // The preference path sits in the scratch folder too, so the remove_all at the end covers both
    // files.
    auto engine = tt::createGameEngine(std::filesystem::path(TT_SOURCE_DIR) / "assets", file.parent_path() / "p.json", 1);
    tt::useNullDevices(*engine);
    for (auto _ : state) {
        if (!engine->loadSceneNow(file.string())) state.SkipWithError("scene did not load");
    }
    // Read after the loop, so counting costs no measured time; it gives the size of the scene left
    // by the last load.
    state.counters["nodes"] = static_cast<double>(engine->scene().nodeCount());
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_LoadSceneOfAThousandNodes)->Unit(benchmark::kMillisecond);

void BM_LoadProvingGround(benchmark::State& state) {
    const std::filesystem::path assets = std::filesystem::path(TT_SOURCE_DIR) / "assets";
    auto engine = tt::createGameEngine(assets, std::filesystem::temp_directory_path() / "tideline-bench-p.json", 1);
    tt::useNullDevices(*engine);
    for (auto _ : state) {
        if (!engine->loadSceneNow("proving_ground")) state.SkipWithError("scene did not load");
    }
    state.counters["nodes"] = static_cast<double>(engine->scene().nodeCount());
}
BENCHMARK(BM_LoadProvingGround)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A level as a fresh headless run loads it: a new engine, so no asset is cached yet.
void BM_LoadLevelInFreshEngine(benchmark::State& state) {
    const std::filesystem::path assets = std::filesystem::path(TT_SOURCE_DIR) / "assets";
    for (auto _ : state) {
        // Declared in the loop body, so the engine is also destroyed in each iteration and nothing
        // it loaded carries over to the next.
        auto engine = tt::createGameEngine(assets, std::filesystem::temp_directory_path() / "tideline-bench-p.json", 1);
        tt::useNullDevices(*engine);
        if (!engine->loadSceneNow("level4Competition7")) state.SkipWithError("level did not load");
    }
}
BENCHMARK(BM_LoadLevelInFreshEngine)->Unit(benchmark::kMillisecond);

}  // namespace
