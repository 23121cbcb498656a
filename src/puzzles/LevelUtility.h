#pragma once
// Questions the puzzle levels ask about a rectangle of the main world's cells: does a
// material occur there, how many cells of it are there, is anything there, and the one
// write: telling every spout in it what to emit. Each query cuts the rectangle into
// stripes of 8 columns, runs one job per stripe on the worker threads and waits for all.
#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/Math.h"
#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"
#include "world/Util/PixelRect.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Puzzles {

using Simulator::Pixel;
using Simulator::PixelMaterialId;

// Columns per stripe: a wide rectangle spreads over the workers, each stripe one small job.
inline constexpr int AreaStripeWidth = 8;

// Slot = 1 when some cell of the stripe has the material (value or not), else 0.
struct CheckIfExistElementJob {
    std::span<const Pixel> PixelBuffer;
    std::span<int> checkBuffer;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    int BufferWidth = 0, BufferHeight = 0;
    int Element = 0;
    int JobIndex = 0;
    void Execute() const;
};

// Adds 1 to its slot for every cell that holds a value of the material.
struct CountElementInAreaJob {
    std::span<const Pixel> PixelBuffer;
    std::span<int> countBuffer;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    int BufferWidth = 0, BufferHeight = 0;
    int Element = 0;
    int JobIndex = 0;
    void Execute() const;
};

// Slot = 1 when some cell of the stripe holds a value and is no border.
struct CheckIfEmptyJob {
    std::span<const Pixel> PixelBuffer;
    std::span<int> checkBuffer;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    int BufferWidth = 0, BufferHeight = 0;
    int JobIndex = 0;
    void Execute() const;
};

// Gives every spout of the stripe its emitted material and that material's first colour.
struct SetSpoutElementJob {
    std::span<Pixel> PixelBuffer;
    const Simulator::PixelFactory* PixelFactory = nullptr;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    int BufferWidth = 0, BufferHeight = 0;
    int SpoutElement = 0;
    void Execute() const;
};

// Every query runs its jobs on `jobs` (the program-wide job system when null). A buffer
// smaller than bufferWidth x bufferHeight is refused with a logged error.
class LevelUtility {
public:
    using JobSystem = Engine::Jobs::JobSystem;
    using PixelRect = Util::PixelRect;

    static bool CheckIfExistElement(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId, int xMin,
                                    int yMin, int xMax, int yMax, int bufferWidth, int bufferHeight,
                                    JobSystem* jobs = nullptr);
    static bool CheckIfExistElement(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId,
                                    const PixelRect& rect, int bufferWidth, int bufferHeight,
                                    JobSystem* jobs = nullptr);

    static int32_t CountElementForArea(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId, int xMin,
                                       int yMin, int xMax, int yMax, int bufferWidth, int bufferHeight,
                                       JobSystem* jobs = nullptr);
    static int32_t CountElementForArea(std::span<const Pixel> pixelBuffer, PixelMaterialId pixelMaterialId,
                                       const PixelRect& rect, int bufferWidth, int bufferHeight,
                                       JobSystem* jobs = nullptr);

    static bool CheckIfAreaIsEmpty(std::span<const Pixel> pixelBuffer, int xMin, int yMin, int xMax, int yMax,
                                   int bufferWidth, int bufferHeight, JobSystem* jobs = nullptr);
    static bool CheckIfAreaIsEmpty(std::span<const Pixel> pixelBuffer, const PixelRect& rect, int bufferWidth,
                                   int bufferHeight, JobSystem* jobs = nullptr);

    static void SetSpoutElementForArea(std::span<Pixel> pixelBuffer, const Simulator::PixelFactory& pixelFactory,
                                       PixelMaterialId spoutMaterialId, int xMin, int yMin, int xMax, int yMax,
                                       int bufferWidth, int bufferHeight, JobSystem* jobs = nullptr);
    static void SetSpoutElementForArea(std::span<Pixel> pixelBuffer, const Simulator::PixelFactory& pixelFactory,
                                       PixelMaterialId spoutMaterialId, const PixelRect& rect, int bufferWidth,
                                       int bufferHeight, JobSystem* jobs = nullptr);

    // World positions of the cells (xMin, yMin) and (xMax, yMax).
    static std::pair<Engine::Vector2, Engine::Vector2> PixelRectToWorldMinMax(const PixelRect& rect,
                                                                              const PixelWorld& pixelWorld);
    static Engine::Vector2 PixelRectWorldCenter(const PixelRect& rect, const PixelWorld& pixelWorld);
    static int32_t PixelCount(const PixelRect& rect) { return (rect.yMax - rect.yMin) * (rect.xMax - rect.xMin); }
};

}  // namespace Tessark::Puzzles
