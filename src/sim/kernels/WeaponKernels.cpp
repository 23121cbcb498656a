// Weapons and disasters: lightning, tornado, earthquake, tsunami, blaster, firework, EMP bomb, rocket, antibomb.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveLightning(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFirework(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEmpBomb(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveRocket(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveAntibomb(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveTornado(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveEarthquake(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveTsunami(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBlaster(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
