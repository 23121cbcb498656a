/*
 * Answers questions about a rectangle of cells, and retargets the spouts in it, by cutting it into
 * column stripes with one job each. The queries share one path: BufferFits refuses a short buffer,
 * StripeCount sizes the result slots, RunStripes runs the jobs and waits, and the caller merges
 * the slots. SetSpoutElementForArea follows the same path but writes cells instead of slots. No
 * two jobs write to the same place, so there are no locks. The PixelRect overloads only unpack the
 * rectangle, whose upper edges are exclusive.
 */
#include "puzzles/LevelUtility.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sim/PixelWorldUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

namespace {

using Simulator::NativeArrayExtension::ElementAsReadOnlyRefUnsafe;
using Simulator::NativeArrayExtension::ElementAsRefUnsafe;
using Simulator::PixelWorldUtil::GetCol;
using Simulator::PixelWorldUtil::InBounds;
using Simulator::PixelWorldUtil::ToFlatIndex;
using Engine::Jobs::JobSystem;

// A buffer larger than the grid passes; a 200 x 100 grid needs at least 20000 cells. The query
// name only serves the log message.
bool BufferFits(size_t size, int bufferWidth, int bufferHeight, const char* query) {
    // Negative sizes are caught before the casts, which would turn them into huge unsigned
    // numbers.
    if (bufferWidth < 0 || bufferHeight < 0 ||
        size < static_cast<size_t>(bufferWidth) * static_cast<size_t>(bufferHeight)) {
        Engine::Log::Error(std::string(query) + ": the cell buffer holds " + std::to_string(size) +
                           " cells, fewer than " + std::to_string(bufferWidth) + " x " + std::to_string(bufferHeight));
        return false;
    }
    return true;
}

// Stripes of the rectangle; an inverted rectangle has none.
int StripeCount(int xMin, int xMax) {
    // The callers cast this count to size_t for their vectors, so a negative one would ask for an
    // enormous allocation.
    int n = Simulator::PixelWorldUtil::ColCount(xMin, xMax, AreaStripeWidth);
    return n > 0 ? n : 0;
}

// Builds one job per stripe with makeJob(k, stripeXMin, stripeXMax), runs them all and waits.
template <class MakeJob>
void RunStripes(JobSystem* jobs, int xMin, int xMax, int n, MakeJob&& makeJob) {
    // The work is collected first and handed over as one batch, so a single wait covers all
    // stripes.
    std::vector<std::function<void()>> work;
    work.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        int colMin = 0, colMax = 0;
        // Fills colMin and colMax with the column range of stripe k, which becomes the job's XMin
        // and XMax.
        GetCol(xMin, xMax, k, AreaStripeWidth, colMin, colMax);
        // The closure owns its job, but the job's spans still point at the caller's buffers. They
        // stay valid because RunStripes returns only after all the work is done. std::function
        // also requires the job to be copyable.
        work.emplace_back([job = makeJob(k, colMin, colMax)] { job.Execute(); });
    }
    (jobs ? *jobs : JobSystem::Default()).RunAll(work);
}

}  // namespace

// Matches on the material id alone, without reading hasValue, unlike the counting job below.
void CheckIfExistElementJob::Execute() const {
    int found = 0;
    for (int y = YMin; y < YMax; ++y) {
        for (int x = XMin; x < XMax; ++x) {
            // The area may reach past the grid: columns -3 to 5 are read as 0 to 4. The element
            // access relies on this test.
            if (!InBounds(x, y, BufferWidth, BufferHeight)) continue;
            const Pixel& p = ElementAsReadOnlyRefUnsafe(PixelBuffer, ToFlatIndex(x, y, BufferWidth));
            if (p.materialId == Element) {
                found = 1;
                break;  // this row's answer is known
            }
        }
    }
    // The flag is gathered in a local and written once, into the slot that belongs to this job.
    checkBuffer[JobIndex] = found;
}

void CountElementInAreaJob::Execute() const {
    for (int y = YMin; y < YMax; ++y) {
        for (int x = XMin; x < XMax; ++x) {
            if (!InBounds(x, y, BufferWidth, BufferHeight)) continue;
            const Pixel& p = ElementAsReadOnlyRefUnsafe(PixelBuffer, ToFlatIndex(x, y, BufferWidth));
            // Adds to the slot without clearing it first, so the caller must pass it in as zero.
            if (p.hasValue != 0 && p.materialId == Element) ++countBuffer[JobIndex];
        }
    }
}

void CheckIfEmptyJob::Execute() const {
    int found = 0;
    for (int y = YMin; y < YMax; ++y) {
        for (int x = XMin; x < XMax; ++x) {
            if (!InBounds(x, y, BufferWidth, BufferHeight)) continue;
            const Pixel& p = ElementAsReadOnlyRefUnsafe(PixelBuffer, ToFlatIndex(x, y, BufferWidth));
            // Border cells do not count as content, so an area that holds nothing but border is
            // still empty. The flag means that something was found, and CheckIfAreaIsEmpty turns
            // it round.
            if (p.hasValue != 0 && p.isBorder != 1) {
                found = 1;
                break;
            }
        }
    }
    checkBuffer[JobIndex] = found;
}

void SetSpoutElementJob::Execute() const {
    // The material is looked up without a test, so SetSpoutElementForArea checks that it exists
    // before any job starts. The jobs share the factory but only read from it.
    const auto& colors = PixelFactory->Material(SpoutElement).colors;
    for (int y = YMin; y < YMax; ++y) {
        for (int x = XMin; x < XMax; ++x) {
            if (!InBounds(x, y, BufferWidth, BufferHeight)) continue;
            Pixel& p = ElementAsRefUnsafe(PixelBuffer, ToFlatIndex(x, y, BufferWidth));
            // Only filled cells that are spouts already are changed; no new spouts are made.
            if (p.hasValue == 0 || p.materialId != Simulator::Id(PixelMaterialId::Spout)) continue;
            // The id is narrowed to 16 bits, so it must not exceed 32767.
            p.spoutElement = static_cast<int16_t>(SpoutElement);
            // The spout takes the first colour of the material it is set to; a material without
            // colours leaves the spout's colour as it was.
            if (!colors.empty()) p.SetColor(colors[0].r, colors[0].g, colors[0].b);
        }
    }
}

bool LevelUtility::CheckIfExistElement(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId, int xMin,
                                       int yMin, int xMax, int yMax, int bufferWidth, int bufferHeight,
                                       JobSystem* jobs) {
    // A refused buffer gives the same answer as an area without the material; the log tells them
    // apart.
    if (!BufferFits(pixelBuffer.size(), bufferWidth, bufferHeight, "CheckIfExistElement")) return false;
    const int n = StripeCount(xMin, xMax);
    // An inverted rectangle gives no slots and no jobs, so the answer is false.
    std::vector<int> checkBuffer(static_cast<size_t>(n), 0);
    RunStripes(jobs, xMin, xMax, n, [&](int k, int colMin, int colMax) {
        return CheckIfExistElementJob{pixelBuffer, checkBuffer, colMin, colMax, yMin, yMax,
                                      bufferWidth, bufferHeight, Simulator::Id(pixelMaterialId), k};
    });
    for (int v : checkBuffer)
        if (v == 1) return true;
    return false;
}

bool LevelUtility::CheckIfExistElement(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId,
                                       const PixelRect& rect, int bufferWidth, int bufferHeight, JobSystem* jobs) {
    return CheckIfExistElement(pixelBuffer, pixelMaterialId, rect.xMin, rect.yMin, rect.xMax, rect.yMax, bufferWidth,
                               bufferHeight, jobs);
}

int32_t LevelUtility::CountElementForArea(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId,
                                          int xMin, int yMin, int xMax, int yMax, int bufferWidth, int bufferHeight,
                                          JobSystem* jobs) {
    if (!BufferFits(pixelBuffer.size(), bufferWidth, bufferHeight, "CountElementForArea")) return 0;
    const int n = StripeCount(xMin, xMax);
    std::vector<int> countBuffer(static_cast<size_t>(n), 0);
    RunStripes(jobs, xMin, xMax, n, [&](int k, int colMin, int colMax) {
        return CountElementInAreaJob{pixelBuffer, countBuffer, colMin, colMax, yMin, yMax,
                                     bufferWidth, bufferHeight, Simulator::Id(pixelMaterialId), k};
    });
    // Each cell lies in one stripe, so nothing is counted twice: slots of 3, 0 and 5 give 8.
    int32_t total = 0;
    for (int v : countBuffer) total += v;
    return total;
}

int32_t LevelUtility::CountElementForArea(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId,
                                          const PixelRect& rect, int bufferWidth, int bufferHeight, JobSystem* jobs) {
    return CountElementForArea(pixelBuffer, pixelMaterialId, rect.xMin, rect.yMin, rect.xMax, rect.yMax, bufferWidth,
                               bufferHeight, jobs);
}

bool LevelUtility::CheckIfAreaIsEmpty(std::span<const Pixel> pixelBuffer, int xMin, int yMin, int xMax, int yMax,
                                      int bufferWidth, int bufferHeight, JobSystem* jobs) {
    // A refused buffer counts as empty, as does a rectangle with no columns or rows, so true does
    // not prove that any cell was read.
    if (!BufferFits(pixelBuffer.size(), bufferWidth, bufferHeight, "CheckIfAreaIsEmpty")) return true;
    const int n = StripeCount(xMin, xMax);
    std::vector<int> checkBuffer(static_cast<size_t>(n), 0);
    RunStripes(jobs, xMin, xMax, n, [&](int k, int colMin, int colMax) {
        return CheckIfEmptyJob{pixelBuffer, checkBuffer, colMin, colMax, yMin, yMax, bufferWidth, bufferHeight, k};
    });
    // One occupied stripe is enough to make the whole area not empty.
    for (int v : checkBuffer)
        if (v == 1) return false;
    return true;
}

bool LevelUtility::CheckIfAreaIsEmpty(std::span<const Pixel> pixelBuffer, const PixelRect& rect, int bufferWidth,
                                      int bufferHeight, JobSystem* jobs) {
    return CheckIfAreaIsEmpty(pixelBuffer, rect.xMin, rect.yMin, rect.xMax, rect.yMax, bufferWidth, bufferHeight,
                              jobs);
}

void LevelUtility::SetSpoutElementForArea(std::span<Pixel> pixelBuffer, const Simulator::PixelFactory& pixelFactory,
                                          PixelMaterialId spoutMaterialId, int xMin, int yMin, int xMax, int yMax,
                                          int bufferWidth, int bufferHeight, JobSystem* jobs) {
    if (!BufferFits(pixelBuffer.size(), bufferWidth, bufferHeight, "SetSpoutElementForArea")) return;
    const int spout = Simulator::Id(spoutMaterialId);
    // The test runs once here and not in each job; on failure no cell has been changed yet.
    if (!pixelFactory.HasMaterial(spout)) {
        Engine::Log::Error("SetSpoutElementForArea: no material " + std::to_string(spout) + " to emit");
        return;
    }
    const int n = StripeCount(xMin, xMax);
    // The stripe index is ignored because there are no result slots. Stripes cover separate
    // columns, so the jobs can write to the shared buffer together.
    RunStripes(jobs, xMin, xMax, n, [&](int, int colMin, int colMax) {
        return SetSpoutElementJob{pixelBuffer, &pixelFactory, colMin, colMax, yMin, yMax,
                                  bufferWidth, bufferHeight, spout};
    });
}

void LevelUtility::SetSpoutElementForArea(std::span<Pixel> pixelBuffer, const Simulator::PixelFactory& pixelFactory,
                                          PixelMaterialId spoutMaterialId, const PixelRect& rect, int bufferWidth,
                                          int bufferHeight, JobSystem* jobs) {
    SetSpoutElementForArea(pixelBuffer, pixelFactory, spoutMaterialId, rect.xMin, rect.yMin, rect.xMax, rect.yMax,
                           bufferWidth, bufferHeight, jobs);
}

std::pair<Engine::Vector2, Engine::Vector2> LevelUtility::PixelRectToWorldMinMax(const PixelRect& rect,
                                                                                 const PixelWorld& pixelWorld) {
    // The upper corner is the exclusive edge: with xMax 20 the last column counted is 19, but the
    // point converted is that of 20.
    return {pixelWorld.PixelWorldToWorldPoint({rect.xMin, rect.yMin}),
            pixelWorld.PixelWorldToWorldPoint({rect.xMax, rect.yMax})};
}

Engine::Vector2 LevelUtility::PixelRectWorldCenter(const PixelRect& rect, const PixelWorld& pixelWorld) {
    // The centre is found in cell coordinates and then converted, while PlaceOverArea averages two
    // converted corners.
    return pixelWorld.PixelWorldToWorldPoint(rect.GetCenter());
}

}  // namespace Tessark::Puzzles
