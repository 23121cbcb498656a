// Crawling and flying creatures: ants, spiders, flies, bees, fireflies, dead bugs, birds, snakes.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {

void MoveFly(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveFirefly(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBee(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveDeadBug(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveBird(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveAnt(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSpider(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void MoveSnake(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
