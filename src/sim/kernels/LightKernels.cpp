// Light, lasers, flashes, the heat, freeze, destruction and god rays, and the sun.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveLight(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveLiquidLight(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveLaser(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveGodRay(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveHeatRay(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFreezeRay(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFlash(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveDestructionRay(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveImmolation(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSun(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
