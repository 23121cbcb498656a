/*
 * Draws a level line across the simulated world over several frames. StartCell and EndCell turn
 * the fractions x and y into cells, and ActionSequence moves between them, stamping one stretch
 * per frame.
 */
#include "world/Unlock/ElementDragPreviewAction.h"

#include <algorithm>
#include <cmath>

namespace Tessark::Data {

ElementDragPreviewAction::int2 ElementDragPreviewAction::StartCell(int width, int height) const {
    return {ToCell(1.0f - Clamp01(x), width), ToCell(y, height)};
}

ElementDragPreviewAction::int2 ElementDragPreviewAction::EndCell(int width, int height) const {
    return {ToCell(Clamp01(x), width), ToCell(y, height)};
}

Engine::Task<void> ElementDragPreviewAction::ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                                            Engine::CancellationToken token) {
    const int2 start = StartCell(worldSimulator.Width(), worldSimulator.Height());
    const int2 end = EndCell(worldSimulator.Width(), worldSimulator.Height());
    int2 last = start;
    const float frames = duration * static_cast<float>(FramesPerSecond);
    // A zero, negative or NaN duration ends here, before the division by frames below.
    if (!(frames > 0)) co_return;
    {
        auto first = Engine::NextFrame(token);
        co_await first;
    }
    // Both ends are held to a safe range, so the products stay small.
    auto along = [](int a, int b, float t) {
        return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * t);
    };
    // Each stretch begins where the previous one ended, so the line has no gaps. A fractional
    // count is rounded up: with frames at 1.5, t is 0.67, then 1 by the clamp, and the loop ends.
    for (int f = 1;; ++f) {
        const float t = Clamp01(static_cast<float>(f) / frames);
        const int2 next{along(start.x, end.x, t), along(start.y, end.y, t)};
        Stamp(last, next, drawRange, material, worldSimulator);
        last = next;
        auto frame = Engine::NextFrame(token);
        co_await frame;
        if (!(static_cast<float>(f) < frames)) break;
    }
}

}  // namespace Tessark::Data
