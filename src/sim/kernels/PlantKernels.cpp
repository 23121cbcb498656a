// Trees, grass and climbing plants.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveSapling(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveTreeBranch(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveGrass(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePinecone(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEvergreen(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveCactus(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveVine(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveLichen(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
