/*
 * Stamps one disc at a point given as fractions of the world's sides, then waits one frame. Start
 * and end are the same cell, so the stroke has no length.
 */
#include "world/Unlock/ElementTapPreviewAction.h"

namespace Tessark::Data {

Engine::Task<void> ElementTapPreviewAction::ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                                           Engine::CancellationToken token) {
    // In a world of 72 by 144 cells the defaults 0.5 and 0.8 give column 36 and row 115.
    const int2 position{ToCell(Clamp01(x), worldSimulator.Width()), ToCell(y, worldSimulator.Height())};
    Stamp(position, position, drawRange, material, worldSimulator);
    auto frame = Engine::NextFrame(token);
    co_await frame;
}

}  // namespace Tessark::Data
