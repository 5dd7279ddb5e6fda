#pragma once
#include <string>
#include <vector>

namespace tt::test {

// The sixty shipped courses, chapter by chapter: four training courses, then eight competition ones.
inline std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (int chapter = 0; chapter < 5; ++chapter) {
        for (int i = 0; i < 4; ++i) names.push_back("level" + std::to_string(chapter) + "Training" + std::to_string(i));
        for (int i = 0; i < 8; ++i)
            names.push_back("level" + std::to_string(chapter) + "Competition" + std::to_string(i));
    }
    return names;
}

} // namespace tt::test
