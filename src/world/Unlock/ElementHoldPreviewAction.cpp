/*
 * Stamps one fixed cell again and again, one frame apart, after waiting a frame first.
 */
#include "world/Unlock/ElementHoldPreviewAction.h"

namespace Tessark::Data {

Engine::Task<void> ElementHoldPreviewAction::ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                                            Engine::CancellationToken token) {
    const int2 position{ToCell(Clamp01(x), worldSimulator.Width()), ToCell(y, worldSimulator.Height())};
    const float frames = duration * static_cast<float>(FramesPerSecond);
    {
        auto first = Engine::NextFrame(token);
        co_await first;
    }
    // A fractional frame count rounds up, so 1.5 gives two stamps; zero or less gives none, though
    // the first frame is still waited for.
    for (int count = 0; static_cast<float>(count) < frames;) {
        Stamp(position, position, drawRange, material, worldSimulator);
        ++count;
        auto frame = Engine::NextFrame(token);
        co_await frame;
    }
}

}  // namespace Tessark::Data
