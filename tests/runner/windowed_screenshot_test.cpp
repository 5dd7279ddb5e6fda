#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/texture_loader.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

// The windowed build draws the render test scene in a virtual display with software GL; the
// picture is checked at a few places whose colour the scene fixes.
TEST(WindowedScreenshot, ShowsSkyCourseAndHud) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    test::TempDir dir;
    const auto png = dir.path() / "frame.png";
    const auto logFile = dir.path() / "log.txt";
    // The system's display and sound libraries keep a little memory to the end; not ours to judge.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 TIDELINE_MSAA=0 ASAN_OPTIONS=detect_leaks=0 " +
        std::string(TT_TIDELINE_BIN) + " --level render_test --frames 3 --prefs " + (dir.path() / "prefs.json").string() +
        " --screenshot " + png.string() + " > " + logFile.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logStream(logFile);
    const std::string log((std::istreambuf_iterator<char>(logStream)), std::istreambuf_iterator<char>());
    if (log.find("no window") != std::string::npos) GTEST_SKIP() << "this build or machine has no window: " << log;
    ASSERT_EQ(status, 0) << command << "\n" << log;
    std::string error;
    auto picture = loadTextureFile(png, "frame", error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 720);

    struct Probe {
        const char* what;
        int x, y;  // pixels from the top-left
        bool (*looksRight)(int r, int g, int b);
    };
    const Probe probes[] = {
        {"sky, bluer above", 640, 20, [](int r, int, int b) { return b > r + 40; }},
        {"sand in front, warm", 640, 640, [](int r, int, int b) { return r > b + 30; }},
        {"gold medal panel", 740, 52, [](int r, int g, int b) { return r > 200 && g > 150 && b < 120; }},
        {"dark clock panel", 300, 100, [](int r, int g, int b) { return r < 60 && g < 70 && b < 90; }},
        {"green throttle button", 1190, 690, [](int r, int g, int b) { return g > r + 60 && g > b + 40; }},
    };
    for (const Probe& p : probes) {
        const std::size_t at = (static_cast<std::size_t>(p.y) * 1280 + static_cast<std::size_t>(p.x)) * 4;
        const int r = picture->rgba[at], g = picture->rgba[at + 1], b = picture->rgba[at + 2];
        EXPECT_TRUE(p.looksRight(r, g, b)) << p.what << ": " << r << "," << g << "," << b;
    }
}

} // namespace
} // namespace tt
