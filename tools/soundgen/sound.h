#pragma once

#include <string>
#include <vector>

namespace soundgen {

using Samples = std::vector<float>;

struct Sound {
    std::string fileName;
    int sampleRate = 22050;
    Samples samples;
};

Sound makeEngineLoop();
Sound makeBipSimple();
Sound makeBipDouble();
Sound makeBipEnd();
Sound makeMedalFailed();
Sound makeMenuClick();
Sound makePilotGrunt();
Sound makeFinishCheer();
Sound makeMenuMusic();
// One looped ambience per chapter place, and one ride music loop per chapter.
std::vector<Sound> makeAmbiences();
std::vector<Sound> makeRideMusic();

} // namespace soundgen
