#pragma once

namespace tt {

// The classic menu's type; the value's name is the type word of level names and unlock keys.
enum class LevelType { Training = 0, Competition = 1 };

// The canvas level buttons' type; time attack replays the competition scenes.
enum class LEVEL_TYPE { TRAINING = 0, COMPETITION = 1, TIME_ATTACK = 2 };

} // namespace tt
