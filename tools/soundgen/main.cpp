// Writes the game's procedurally made sound effects and menu music as WAV files.
#include "sound.h"
#include "wav_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

int usage()
{
    // Help requests and bad arguments both end here, so -h also exits with 2; 1 is kept for output
    // failures.
    std::fprintf(stderr, "usage: soundgen [OUTPUT_DIR]   (default: assets/sounds)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2)
        return usage();
    const std::string arg = argc == 2 ? argv[1] : "assets/sounds";
    // empty() has to be tested before front(), which is undefined on an empty string. A directory
    // whose name starts with a dash can still be given as ./-name.
    if (arg.empty() || arg == "-h" || arg == "--help" || arg.front() == '-')
        return usage();

    const std::filesystem::path dir(arg);
    std::error_code ec;
    // The return value is false for a directory that already exists, so success is judged by ec
    // and is_directory instead.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "soundgen: cannot use output directory '%s': %s\n", arg.c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return 1;
    }

    using Maker = soundgen::Sound (*)();
    const Maker makers[] = {soundgen::makeEngineLoop, soundgen::makeBipSimple,    soundgen::makeBipDouble,
                            soundgen::makeBipEnd,     soundgen::makeMedalFailed,  soundgen::makeMenuClick,
                            soundgen::makePilotGrunt, soundgen::makeFinishCheer,  soundgen::makeMenuMusic};
    // All sounds are built before the first file is written. The first failed write ends the run,
    // and files written before it stay on disk.
    std::vector<soundgen::Sound> sounds;
    for (Maker make : makers)
        sounds.push_back(make());
    // These makers return several sounds each, so they cannot share the table above.
    for (auto* group : {soundgen::makeAmbiences, soundgen::makeRideMusic})
        for (soundgen::Sound& sound : group())
            sounds.push_back(std::move(sound));
    for (const soundgen::Sound& sound : sounds) {
        const std::filesystem::path file = dir / sound.fileName;
        const std::string error = soundgen::writeWav(file, sound);
        if (!error.empty()) {
            std::fprintf(stderr, "soundgen: %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", file.string().c_str(),
                    static_cast<double>(sound.samples.size()) / sound.sampleRate);
    }
    return 0;
}
