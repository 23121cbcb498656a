#pragma once
// The three ways to play; the palette and the world's buttons behave per mode.

namespace Tessark {

enum class GameMode { Sandbox = 0, Puzzle = 1, Destruction = 2 };

}  // namespace Tessark
