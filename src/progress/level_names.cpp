/*
 * Builds level names and the preference keys derived from them, and takes such names apart again.
 * Both levelName overloads end in buildName, so the two enums give the same name for the same
 * level. An unlock key has the same form without the index, which makes it equal to levelBaseName
 * of a level in that group. Parsing reads single characters and so relies on one-digit chapters
 * and indexes.
 */
#include "progress/level_names.h"

namespace tt {

namespace {

int digitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : -1; }

bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

std::string buildName(int chapter, std::string_view typeWord, int index) {
    return "level" + std::to_string(chapter) + std::string(typeWord) + std::to_string(index);
}

} // namespace

std::string levelTypeWord(LevelType type) {
    return type == LevelType::Training ? "Training" : "Competition";
}

std::string GetLevelTypeStr(LEVEL_TYPE type) {
    switch (type) {
    case LEVEL_TYPE::TRAINING: return "Training";
    // Sharing the word means a time-attack level has the same completion and medal keys as its
    // competition level.
    case LEVEL_TYPE::COMPETITION:
    case LEVEL_TYPE::TIME_ATTACK: return "Competition";
    }
    return "";
}

std::string levelName(int chapter, LevelType type, int index) {
    return buildName(chapter, levelTypeWord(type), index);
}

std::string levelName(int chapter, LEVEL_TYPE type, int index) {
    return buildName(chapter, GetLevelTypeStr(type), index);
}

std::string completionKey(std::string_view levelName) { return std::string(levelName); }

std::string medalKey(std::string_view levelName) { return std::string(levelName) + "Medal"; }

std::string unlockKey(int chapter, LevelType type) {
    return "level" + std::to_string(chapter) + levelTypeWord(type);
}

int chapterDigit(std::string_view levelName) {
    constexpr std::size_t kChapterPos = 5;  // right after "level"
    return levelName.size() > kChapterPos ? digitValue(levelName[kChapterPos]) : -1;
}

int levelIndexDigit(std::string_view levelName) {
    return levelName.empty() ? -1 : digitValue(levelName.back());
}

std::string levelBaseName(std::string_view levelName) {
    if (levelName.empty()) return "";
    return std::string(levelName.substr(0, levelName.size() - 1));
}

std::string nextLevelName(std::string_view levelName) {
    const int index = levelIndexDigit(levelName);
    if (index < 0) return "";
    // "level0Training1" splits into "level0Training" and 1, giving "level0Training2".
    return levelBaseName(levelName) + std::to_string(index + 1);
}

bool isLastLevelOfType(std::string_view levelName) {
    // These are the last indexes, counted from 0, of 4 training and 8 competition levels; they
    // must change together with the level counts in GameManager_s.
    return endsWith(levelName, "Training3") || endsWith(levelName, "Competition7");
}

} // namespace tt
