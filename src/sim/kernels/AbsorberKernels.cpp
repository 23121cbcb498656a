// Absorbers and food: cloth, rice, sponge, cooked meat, nut meat, skin.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveCookedMeat(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveCloth(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSponge(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveRice(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveNutMeat(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSkin(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
