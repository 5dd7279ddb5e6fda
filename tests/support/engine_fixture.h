#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/null/null_services.h"
#include "runner/game_runner.h"

namespace tt::test {

// A scratch folder that goes away with the test.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("tideline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path path_;
};

// An engine with every engine and game type, null devices and a private preference file.
struct EngineFixture {
    explicit EngineFixture(std::filesystem::path assetRoot = std::filesystem::path(TT_SOURCE_DIR) / "assets")
        : engine(createGameEngine(assetRoot, dir.path() / "prefs.json", 12345u)) {}
    // Frames at 60 per second of simulated real time.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            realTime += 1.0 / 60.0;
            engine->runFrame(1.0 / 60.0, realTime);
        }
    }
    Scene& scene() { return engine->scene(); }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    double realTime = 0.0;
};

} // namespace tt::test
