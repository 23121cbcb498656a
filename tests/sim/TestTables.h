#pragma once
// Small hand-made material tables for simulation tests: every id present (so the table is
// indexed by id), plain inert solids unless a test says otherwise.
#include <functional>
#include <vector>

#include "sim/PixelFactory.h"
#include "sim/PixelWorldSimulationJob.h"

namespace Tessark::Simulator::Testing {

inline std::vector<PixelMaterialSO> InertAssets() {
    std::vector<PixelMaterialSO> assets(PixelMaterialIdCount);
    for (int i = 0; i < PixelMaterialIdCount; ++i) {
        assets[static_cast<size_t>(i)].name = std::string(ToString(static_cast<PixelMaterialId>(i)));
        assets[static_cast<size_t>(i)].pixelState = PixelState::Solid;
        assets[static_cast<size_t>(i)].density = 1000;
        assets[static_cast<size_t>(i)].concreteBehaviourType = ConcreteBehaviourType::Solid;
        assets[static_cast<size_t>(i)].colors = {{0.5f, 0.5f, 0.5f, 1.0f}};
    }
    return assets;
}

inline PixelMaterialSO& Asset(std::vector<PixelMaterialSO>& assets, PixelMaterialId id) {
    return assets[static_cast<size_t>(id)];
}

// A world of w x h empty cells with a job over all of it.
struct TestWorld {
    int width, height;
    PixelFactory factory;
    std::vector<Pixel> cells;
    std::vector<int> xs, ys;
    std::vector<SoundCheckContainer> sounds = std::vector<SoundCheckContainer>(1);
    SimRandom rnd{12345u};

    TestWorld(int w, int h, const std::vector<PixelMaterialSO>& assets)
        : width(w), height(h), factory(assets, w, h), cells(static_cast<size_t>(w * h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cells[static_cast<size_t>(x + y * w)] = Pixel::Empty(x, y);
        for (int x = 0; x < w; ++x) xs.push_back(x);
        for (int y = 0; y < h; ++y) ys.push_back(y);
    }

    Pixel& At(int x, int y) { return cells[static_cast<size_t>(x + y * width)]; }
    void Put(int x, int y, PixelMaterialId id) {
        At(x, y) = factory.CreatePixel(x, y, id, rnd);
        At(x, y).ScheduleSimulation();
    }

    PixelWorldSimulationJob Job(uint32_t seed = 7, int streamPass = 1, int angle = 0) {
        PixelWorldSimulationJob job;
        job.RandomSeed = seed;
        job.pixelFactory = factory;
        job.YMin = 0;
        job.YMax = height;
        job.BufferWidth = width;
        job.BufferHeight = height;
        job.xIndexes = xs;
        job.yIndexes = ys;
        job.angleShift = angle;
        job.Buffer = cells.data();
        job.SoundCheckContainerBuffer = sounds.data();
        job.JobIndex = 0;
        job.StreamPass = streamPass;
        return job;
    }

    // Marks every occupied cell as waiting, then runs one job over the whole world.
    void Step(uint32_t seed = 7, int streamPass = 1, int angle = 0) {
        for (auto& c : cells) c.requireSimulation = 1;
        Job(seed, streamPass, angle).Execute();
    }

    int Count(PixelMaterialId id) const {
        int n = 0;
        for (const auto& c : cells) n += (c.hasValue != 0 && c.materialId == static_cast<int>(id)) ? 1 : 0;
        return n;
    }
};

}  // namespace Tessark::Simulator::Testing
