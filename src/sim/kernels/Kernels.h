#pragma once
// The built-in behaviours: free functions over the job (their only view of the world), the
// working copy of the cell and the job's generator. One file per family defines them; the
// dispatch table names them through ConcreteBehaviourTypeList.inc.
#include "sim/Pixel.h"
#include "sim/SimRandom.h"

namespace Tessark::Simulator {
class PixelWorldSimulationJob;

namespace Kernels {

// Behaviours with no kernel of their own.
inline void None(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

#define TESSARK_BEHAVIOUR(Name, Value, Kernel) void Kernel(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);
#include "sim/ConcreteBehaviourTypeList.inc"
#undef TESSARK_BEHAVIOUR

// Chemistry routines that no behaviour selects.
void MoveCement(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);
void MoveSensor(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);
void ReleaseMoist(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);

// A creature eats after a feeding reaction (called from TryMove).
void Feed(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);

// The god ray's blessing of one cell record (puts out, cools, uncharges, purifies); writes it.
void Bless(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd);

}  // namespace Kernels
}  // namespace Tessark::Simulator
