// Chemistry and special materials: black hole, hail, reactive metals, lime, thermite, colour cycling, static, tin, fuse, cloners, Midas touch, random and strange matter.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveBlackHole(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveHail(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveStainedGlass(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMoltenStainedGlass(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveRainbow(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveStatic(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveTin(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSodium(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveCalcium(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveQuicklime(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveThermite(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMoltenThermite(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveColorSand(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSodiumAcetate(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MovePointer(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEcloner(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFuse(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveMidasTouch(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveRandom(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveStrangeMatter(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
