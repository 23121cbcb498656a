// People, eggs, tadpoles and feeding.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveHuman(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBody(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveHead(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveTadpole(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEgg(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void Feed(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
