#pragma once
// The first level's own wood check: eight fixed stripes of 8 columns from column 88, each
// scanned over every row by one job, and the level's area holds wood while any stripe
// does. Unlike the area queries it has no row limits and asks for no material.
#include <span>

#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"

namespace Tessark::Puzzles {

struct CheckBurningPixelJob {
    std::span<const Simulator::Pixel> Buffer;
    int BufferHeight = 0;
    int BufferWidth = 0;
    int MinX = 0;
    int MaxX = 0;
    int JobIndex = 0;
    std::span<int> CheckBuffer;
    void Execute() const;
};

inline constexpr int Level0WoodFirstColumn = 88;
inline constexpr int Level0WoodStripes = 8;

// Whether any cell of the columns 88 to 151 is Wood (by material only), on `jobs` (the
// program-wide job system when null). A buffer smaller than the grid is refused as no wood.
bool Level0AreaHoldsWood(std::span<const Simulator::Pixel> buffer, int bufferWidth, int bufferHeight,
                         Engine::Jobs::JobSystem* jobs = nullptr);

}  // namespace Tessark::Puzzles
