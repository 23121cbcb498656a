#pragma once
// A painting utility: every empty cell within `thickness` of the segment point1-point2
// becomes a cell of the material, as one parallel pass over the buffer.
#include <span>

#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"
#include "sim/SimRandom.h"

namespace Tessark::Brushes::LineBrush {

// Waits for the pass. The cells draw from generators seeded per index from one draw of
// `random`, so the result does not depend on the thread count.
void Execute(Simulator::int2 point1, Simulator::int2 point2, int bufferWidth, int bufferHeight, float thickness,
             int materialId, std::span<Simulator::Pixel> buffer, const Simulator::PixelFactory& factory,
             Simulator::SimRandom& random, Engine::Jobs::JobSystem& jobs = Engine::Jobs::JobSystem::Default());

}  // namespace Tessark::Brushes::LineBrush
