// Generic physics of the simulation job: phase change, heat exchange, burning, electricity,
// spouts, explosions and breaking. Not yet built: the step runs without them for now.
#include "sim/PixelWorldSimulationJob.h"

namespace Tessark::Simulator {

bool PixelWorldSimulationJob::CheckAggregateState(Pixel&, SimRandom&) { return false; }
void PixelWorldSimulationJob::DoHeatTransmit(Pixel&, SimRandom&) {}
void PixelWorldSimulationJob::DoBurning(Pixel&, SimRandom&) {}
void PixelWorldSimulationJob::DoElectric(Pixel&, SimRandom&) {}
void PixelWorldSimulationJob::DoSpout(Pixel&, SimRandom&) {}
void PixelWorldSimulationJob::DoExplosion(int, int, int, std::span<const int>, SimRandom&, bool, int) {}
bool PixelWorldSimulationJob::BreakPixel(Pixel&, SimRandom&) { return false; }

}  // namespace Tessark::Simulator
