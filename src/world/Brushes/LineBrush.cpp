/*
 * Paints a thick line by asking, for each cell of the grid, how far it lies from the nearest point
 * of the segment. Unusable input is logged and rejected before anything is drawn from the
 * generator or written to the buffer.
 */
#include "world/Brushes/LineBrush.h"

#include <cmath>

#include "engine/Log.h"

namespace Tessark::Brushes::LineBrush {

void Execute(Simulator::int2 point1, Simulator::int2 point2, int bufferWidth, int bufferHeight, float thickness,
             int materialId, std::span<Simulator::Pixel> buffer, const Simulator::PixelFactory& factory,
             Simulator::SimRandom& random, Engine::Jobs::JobSystem& jobs) {
    if (bufferWidth <= 0 || bufferHeight <= 0 ||
        buffer.size() < static_cast<size_t>(bufferWidth) * static_cast<size_t>(bufferHeight) || !factory.IsValid() ||
        !factory.HasMaterial(materialId)) {
        Engine::Log::Error("LineBrush: the buffer or the material " + std::to_string(materialId) + " is not usable");
        return;
    }
    const uint32_t seed = random.NextState();
    const float ax = static_cast<float>(point1.x), ay = static_cast<float>(point1.y);
    const float abx = static_cast<float>(point2.x - point1.x), aby = static_cast<float>(point2.y - point1.y);
    const float lengthSq = abx * abx + aby * aby;
    // A job writes no cell but the one at its own index i, so the parallel batches need no
    // locking.
    jobs.ParallelFor(bufferWidth * bufferHeight, Engine::Jobs::DefaultBatchSize, [&](int i) {
        const int x = i % bufferWidth, y = i / bufferWidth;
        float t = 0;
        // t is the cell's projection on the segment, clamped to its ends. For (0,0)-(10,0) and
        // cell (12,1), 120/100 clamps to 1, so the distance is measured from (10,0) and is about
        // 2.24. Equal end points would divide by zero; t stays 0 and the line becomes a disc.
        if (lengthSq > 0) t = std::clamp(((x - ax) * abx + (y - ay) * aby) / lengthSq, 0.0f, 1.0f);
        const float nx = ax + t * abx - static_cast<float>(x), ny = ay + t * aby - static_cast<float>(y);
        if (std::sqrt(nx * nx + ny * ny) > thickness) return;
        Simulator::Pixel& cell = buffer[static_cast<size_t>(i)];
        if (!cell.IsEmpty()) return;
        Simulator::SimRandom rnd = Simulator::SimRandom::CreateFromIndex(static_cast<uint32_t>(i) + seed);
        Simulator::Pixel made = factory.CreatePixel(x, y, materialId, rnd);
        made.requireSimulation = 0;
        cell = made;
    });
}

}  // namespace Tessark::Brushes::LineBrush
