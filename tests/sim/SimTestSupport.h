/*
 * Gives tests fixed inputs and readable traces for the simulator. The random source and the sound
 * player stand in for the simulator's interfaces and log calls as strings in call order, so a test
 * can compare whole sequences. The world struct builds a ready simulator in its constructor; a
 * test then places cells, steps through `sim` and reads cells back from the same buffer.
 */
#pragma once
// Helpers for the scheduler tests: a scripted random source, a sound recorder and a
// simulator built over a hand-made material table.
#include <memory>
#include <string>
#include <vector>

#include "TestTables.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::Simulator::Testing {

// Returns the listed values in turn (then 0.5), and records what was asked.
class ScriptedRandom final : public ISimulationRandom {
public:
    std::vector<float> values;
    std::vector<int> ranges;
    // Index of the next entry in `values`, which stays whole; `ranges` is instead used up from the
    // front.
    size_t next = 0;
    std::vector<std::string> calls;

    float Value() override {
        calls.push_back("Value");
        return next < values.size() ? values[next++] : 0.5f;
    }
    // A scripted number is returned as it stands, even outside the asked bounds; with none left
    // the answer is `minInclusive`.
    int Range(int minInclusive, int maxExclusive) override {
        calls.push_back("Range(" + std::to_string(minInclusive) + "," + std::to_string(maxExclusive) + ")");
        if (ranges.empty()) return minInclusive;
        const int v = ranges.front();
        ranges.erase(ranges.begin());
        return v;
    }
};

class RecordingSoundPlayer final : public ISimulationSoundPlayer {
public:
    std::vector<std::string> played;
    void PlayExplosion() override { played.push_back("Explosion"); }
    void PlayLightning() override { played.push_back("Lightning"); }
    void PlayRocket() override { played.push_back("Rocket"); }
    void PlayBlaster() override { played.push_back("Blaster"); }
    void PlayFirework() override { played.push_back("Firework"); }
    void PlayTsunami() override { played.push_back("Tsunami"); }
    void PlayTornado() override { played.push_back("Tornado"); }
    void PlayBomb() override { played.push_back("Bomb"); }
    void PlayC4() override { played.push_back("C4"); }
    void PlayColdBomb() override { played.push_back("ColdBomb"); }
    void PlayDirtyBomb() override { played.push_back("DirtyBomb"); }
};

// A simulator of w x h over the given table, on its own job system.
struct SimWorld {
    std::unique_ptr<Engine::Jobs::JobSystem> jobs;
    PixelFactory factory;
    std::unique_ptr<PixelWorldSimulator> sim;
    // Feeds only the cells made by `Put`, with a fixed seed, so worlds with different `seed`
    // arguments still start from equal fills.
    SimRandom rnd{99u};

    SimWorld(int w, int h, const std::vector<PixelMaterialSO>& assets, int threads = 0, uint64_t seed = 1)
        : jobs(std::make_unique<Engine::Jobs::JobSystem>(threads)), factory(assets, w, h),
          sim(std::make_unique<PixelWorldSimulator>(jobs.get())) {
        sim->SetUp(factory);
        sim->BuildSimulation(w, h);
        // The body runs after every member is built, so `ownRandom` exists here although it is
        // declared last.
        ownRandom.Seed(seed);
        sim->SetRandom(&ownRandom);
    }

    // Cells lie row by row: in a world 192 wide, (50, 100) is index 50 + 100 * 192 = 19250.
    // Neither coordinate is checked.
    Pixel& At(int x, int y) { return sim->PixelBuffer()[static_cast<size_t>(x + y * sim->Width())]; }
    // Replaces the whole cell, so a field set earlier through `At`, such as a charge, is lost.
    void Put(int x, int y, PixelMaterialId id) { At(x, y) = factory.CreatePixel(x, y, id, rnd); }
    int Count(PixelMaterialId id) const {
        int n = 0;
        // A cell without a value is not counted, even if its material id matches.
        for (const Pixel& p : sim->PixelBuffer()) n += (p.hasValue != 0 && p.materialId == Id(id)) ? 1 : 0;
        return n;
    }

    SeededSimulationRandom ownRandom{1};
};

}  // namespace Tessark::Simulator::Testing
