/*
 * Looks for wood in a fixed band of columns by giving each stripe to its own job and merging the
 * stripes' flags once all jobs have run. The buffer size is checked before any job starts, because
 * the jobs test coordinates against the grid and not against the buffer.
 */
#include "puzzles/Level0Query.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "puzzles/LevelUtility.h"
#include "sim/PixelWorldUtil.h"

namespace Tessark::Puzzles {

void CheckBurningPixelJob::Execute() const {
    using Simulator::PixelWorldUtil::InBounds;
    int found = 0;
    for (int y = 0; y < BufferHeight; ++y) {
        for (int x = MinX; x < MaxX; ++x) {
            // On a grid 100 columns wide, the stripe from 96 to 103 reads 96 to 99 and skips the
            // rest.
            if (!InBounds(x, y, BufferWidth, BufferHeight)) continue;
            const auto& p = Simulator::NativeArrayExtension::ElementAsReadOnlyRefUnsafe(
                Buffer, Simulator::PixelWorldUtil::ToFlatIndex(x, y, BufferWidth));
            if (p.materialId == Simulator::Id(Simulator::PixelMaterialId::Wood)) {
                found = 1;
                // This leaves the current row only; later rows are still scanned and cannot clear
                // the flag.
                break;
            }
        }
    }
    // Each job writes its own slot, so no lock is needed.
    CheckBuffer[JobIndex] = found;
}

bool Level0AreaHoldsWood(std::span<const Simulator::Pixel> buffer, int bufferWidth, int bufferHeight,
                         Engine::Jobs::JobSystem* jobs) {
    // The signs are tested first because a negative size cast to size_t would become huge.
    if (bufferWidth < 0 || bufferHeight < 0 ||
        buffer.size() < static_cast<size_t>(bufferWidth) * static_cast<size_t>(bufferHeight)) {
        Engine::Log::Error("Level0AreaHoldsWood: the cell buffer is smaller than " + std::to_string(bufferWidth) +
                           " x " + std::to_string(bufferHeight));
        return false;
    }
    std::vector<int> checkBuffer(Level0WoodStripes, 0);
    std::vector<std::function<void()>> work;
    for (int k = 0; k < Level0WoodStripes; ++k) {
        // The last stripe, k = 7, starts at 88 + 56 = 144 and ends before 152.
        const int minX = Level0WoodFirstColumn + AreaStripeWidth * k;
        CheckBurningPixelJob job{buffer, bufferHeight, bufferWidth, minX, minX + AreaStripeWidth, k, checkBuffer};
        work.emplace_back([job] { job.Execute(); });
    }
    (jobs ? *jobs : Engine::Jobs::JobSystem::Default()).RunAll(work);
    for (int v : checkBuffer)
        if (v == 1) return true;
    return false;
}

}  // namespace Tessark::Puzzles
