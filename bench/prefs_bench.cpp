/*
 * Times saving, loading, encoding and looking up preferences, mostly at about 100 and 2000 keys.
 * Every benchmark fills its store with the same generator before the timed loop, so results for
 * one size rest on the same keys. Saving and loading use a real file in a scratch directory that
 * is removed afterwards, while encoding and lookups work on the store in memory and ask for no
 * save.
 */
#include "platform/prefs/preference_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the trailing X characters in place, so it needs the
        // string's own writable buffer.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Level-name keys with a medal key each and a few float settings, like a real save.
void fillLikeTheGame(tt::PreferenceStore& store, int keys) {
    // A round adds two keys, or three when i is a multiple of 10, so the size can overshoot:
    // asking for 100 stops after 48 rounds with 101.
    for (int i = 0; store.keys().size() < static_cast<std::size_t>(keys); ++i) {
        std::string level = "level" + std::to_string(i % 5) + (i % 3 ? "Competition" : "Training") + std::to_string(i);
        store.setInt(level, 1);
        store.setInt(level + "Medal", 1 + i % 3);
        if (i % 10 == 0) store.setFloat("Tilt" + std::to_string(i), 0.235f + static_cast<float>(i) * 0.001f);
    }
}

void BM_PrefsSave(benchmark::State& state) {
    ScratchDir dir;
    tt::Log log;
    tt::PreferenceStore store(dir.path() / "prefs.json", log);
    fillLikeTheGame(store, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!store.save()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(store.toJson().size());
}
BENCHMARK(BM_PrefsSave)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The text alone, to tell encoding from the cost of reaching the disk.
void BM_PrefsToJson(benchmark::State& state) {
    tt::Log log;
    tt::PreferenceStore store("/nonexistent/tt-prefs-bench.json", log);
    fillLikeTheGame(store, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(store.toJson());
}
BENCHMARK(BM_PrefsToJson)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad(benchmark::State& state) {
    ScratchDir dir;
    tt::Log log;
    fs::path file = dir.path() / "prefs.json";
    {
        tt::PreferenceStore store(file, log);
        fillLikeTheGame(store, static_cast<int>(state.range(0)));
        store.save();
    }
    for (auto _ : state) {
        // The timed body covers constructing the store on the saved file, one lookup and
        // destroying the store. The key is the first one the generator makes, at i = 0.
        tt::PreferenceStore store(file, log);
        benchmark::DoNotOptimize(store.hasKey("level0Training0"));
    }
}
BENCHMARK(BM_PrefsLoad)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    tt::Log log;
    tt::PreferenceStore store("/nonexistent/tt-prefs-bench.json", log);
    fillLikeTheGame(store, static_cast<int>(state.range(0)));
    // The names are copied before timing starts, so the loop measures lookups and not the building
    // of keys.
    const std::vector<std::string> names = store.keys();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(names[next], 0));
        next = next + 1 == names.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_PrefsGetInt)->Arg(100)->Arg(2000);

void BM_PrefsGetIntAbsent(benchmark::State& state) {
    tt::Log log;
    tt::PreferenceStore store("/nonexistent/tt-prefs-bench.json", log);
    fillLikeTheGame(store, 100);
    // Looks like a real key but is never generated: i = 7 gives level2, since 7 % 5 is 2.
    const std::string absent = "level3Competition7Medal";
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(absent, 0));
}
BENCHMARK(BM_PrefsGetIntAbsent);

} // namespace
