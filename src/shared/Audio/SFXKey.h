#pragma once
// The one-shot effects of the game by key. The numbers are stable: the editor lists of the
// audio manager name their keys by them.
#include <cstdint>

namespace Tessark {

enum class SFXKey : int32_t {
    Explosion = 0,
    Lightning = 1,
    Button = 2,
    PuzzleWin = 3,
    PuzzleLose = 4,
    CashCollect = 5,
    Blaster = 6,
    Rocket = 7,
    Firework = 8,
    Tsunami = 9,
    Tornado = 10,
    Spider = 11,
    Frog = 12,
    Rat = 13,
    Bone = 14,
    Bomb = 15,
    C4 = 16,
    ColdBomb = 17,
    DirtyBomb = 18,
};

inline constexpr int SFXKeyCount = 19;

}  // namespace Tessark
