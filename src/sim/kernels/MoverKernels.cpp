// Generic movers (powders, liquids, gases, molten matter, oils, bouncing) and the thin wrappers that add one effect before the action table.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MovePowder(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveLiquid(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveHardPowder(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveGas(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSelfDeleteGas(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveGasV2(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMolten(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMegaFluid(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveAlgae(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBubble(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveOil(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveLampOil(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFoam(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveThunderCloud(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveNeutron(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveProton(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEmber(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBounce(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
