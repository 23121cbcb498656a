// Seeds, pollen, flowers, kelp, fungi and crops.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveKelp(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSeeds(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePollen(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePistil(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMushroomGill(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePumpkin(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePumpkinSeed(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
