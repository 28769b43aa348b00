/*
 * Plain enumerations with fixed values for level outcomes and game phases.
 */
#pragma once

namespace game {

enum class LevelResult { NotDecided = 0, Win = 1, Lose = 2 };
enum class LevelState { NotDecided = 0, Win = 1, Lose = 2 };

enum class GameState { LOBBY = 0, IN_GAME = 1, END_GAME = 2, TYCOON = 3 };

}  // namespace game
