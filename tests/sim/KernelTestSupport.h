#pragma once
// Helpers shared by the kernel tests: running one kernel on one cell, and finding a
// generator whose next draws follow a script, so a test can force a branch and replay it.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "TestTables.h"

namespace Tessark::Simulator::Testing {

using Kernel = void (*)(PixelWorldSimulationJob&, Pixel&, SimRandom&);

// Runs the kernel on the cell at (x, y) with the given job and writes the working copy back,
// as the step does once the kernel returns.
inline Pixel RunKernelWith(PixelWorldSimulationJob job, TestWorld& w, Kernel kernel, int x, int y, SimRandom& rnd) {
    Pixel p = w.At(x, y);
    kernel(job, p, rnd);
    job.UpdatePixel(p);
    return p;
}

// The first generator (states spread over the whole range) whose draws pass the script.
template <typename Script>
SimRandom SeedWhere(Script&& script) {
    for (uint32_t i = 1; i < 50'000'000u; ++i) {
        const uint32_t state = i * 2654435761u;
        SimRandom r(state);
        if (script(r)) return SimRandom(state);
    }
    ADD_FAILURE() << "no seed passes the script";
    return SimRandom(1);
}

// The same over index-seeded generators, skipping the first `skip` that pass.
template <typename Pred>
SimRandom SeedWhereIndexed(Pred want, uint32_t skip = 0, uint32_t limit = 4'000'000) {
    for (uint32_t i = 0; i < limit; ++i) {
        const SimRandom candidate = SimRandom::CreateFromIndex(i);
        SimRandom probe = candidate;
        if (want(probe)) {
            if (skip == 0) return candidate;
            --skip;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return SimRandom(1);
}

// The generator after `draws` more draws.
inline SimRandom After(SimRandom r, int draws) {
    for (int i = 0; i < draws; ++i) r.NextState();
    return r;
}

// Steps a world (step(threads, angle, steps) returns its cells, `width` wide) sequentially
// and on each thread count, under each angle, and expects the same bytes in every cell. The
// world must change by at least `minChanged` cells, or the comparison proves nothing.
template <typename Step>
void ExpectSameWorldOnEveryThreadCount(Step step, int width, int steps, int minChanged,
                                       std::initializer_list<int> angles, std::initializer_list<int> threadCounts) {
    for (const int angle : angles) {
        const std::vector<Pixel> reference = step(0, angle, steps);
        const std::vector<Pixel> start = step(0, angle, 0);
        int changed = 0;
        for (size_t i = 0; i < reference.size(); ++i) changed += reference[i].materialId != start[i].materialId ? 1 : 0;
        EXPECT_GT(changed, minChanged) << "angle " << angle;
        for (const int threads : threadCounts) {
            const std::vector<Pixel> other = step(threads, angle, steps);
            ASSERT_EQ(other.size(), reference.size());
            size_t first = reference.size();
            for (size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                if (std::memcmp(&reference[i], &other[i], sizeof(Pixel)) != 0) first = i;
            EXPECT_EQ(first, reference.size()) << "angle " << angle << ", " << threads << " threads: cell " << first;
        }
        for (size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(reference[i].x, static_cast<int>(i % static_cast<size_t>(width)));
            ASSERT_EQ(reference[i].y, static_cast<int>(i / static_cast<size_t>(width)));
            ASSERT_TRUE(IsValidMaterialId(reference[i].materialId));
        }
    }
}

}  // namespace Tessark::Simulator::Testing
