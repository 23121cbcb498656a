// The custom 3 x 3 action interpreter. Not yet built: cells without a built-in behaviour
// stay put for now.
#include "sim/PixelWorldSimulationJob.h"

namespace Tessark::Simulator {

void PixelWorldSimulationJob::MoveCustom(Pixel&, const ActionTable&, SimRandom&) {}

}  // namespace Tessark::Simulator
