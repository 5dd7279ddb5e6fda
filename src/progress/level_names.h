#pragma once
#include <string>
#include <string_view>

#include "progress/level_type.h"

namespace tt {

// Level scenes are named "level" + chapter + type word + index, e.g. "level2Competition5";
// the name doubles as the level's completion key.

std::string levelTypeWord(LevelType type);  // "Training" / "Competition"
std::string GetLevelTypeStr(LEVEL_TYPE type);  // TIME_ATTACK gives "Competition"; unknown values ""

std::string levelName(int chapter, LevelType type, int index);
std::string levelName(int chapter, LEVEL_TYPE type, int index);

std::string completionKey(std::string_view levelName);
std::string medalKey(std::string_view levelName);
std::string unlockKey(int chapter, LevelType type);

// Names are taken apart by character position: the chapter is the character right after
// "level" and the index is the last character. Both read -1 when that character is not a digit.
int chapterDigit(std::string_view levelName);
int levelIndexDigit(std::string_view levelName);
// The name without its index, e.g. "level0Training".
std::string levelBaseName(std::string_view levelName);
// Same type, index + 1. Never asked on the last level of a type, where no such scene exists;
// a name not ending in a digit gives "".
std::string nextLevelName(std::string_view levelName);
// Ends in "Training3" or "Competition7".
bool isLastLevelOfType(std::string_view levelName);

} // namespace tt
