/*
 * Names the states and choices that the ride code shares.
 */
#pragma once

namespace tt {

enum class GameState { WaitingToCrossLine = 0, Play = 1, Pause = 2, FallingPause = 3, Success = 4, Over = 5 };
enum class GameMode { Career = 0, TimeAttack = 1 };
enum class PhysicsType { Arcade = 0, Simulation = 1 };
enum class motorStateEnum { free = 0, braking = 1, acceleration = 2, boost = 3 };
// The numbers match the stored "Controls" setting, so changing them would misread saved choices.
enum class Controls { PROGRESSIVE = 0, ARROWS = 1, TILT = 2 };
// chekpoint keeps this as a plain int field, so these numbers must stay as well.
enum class CheckpointType { START = 0, FINISH = 1, CHECKPOINT = 2 };

const char* gameStateName(GameState state);
const char* gameModeName(GameMode mode);  // "Career" / "TimeAttack"

} // namespace tt
