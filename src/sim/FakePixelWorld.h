#pragma once
// The display-only world behind the home screen, without the engine objects that show it:
// its own cell array and colour arrays, the intro level writer (which tops the level with
// thunder clouds), and the step. A step is a reset pass, one whole-grid job for stream
// pass 0 and the stream-pass-1 band jobs in the main scheduler's race-free waves, whose
// order flips every step; no sound is played and no input is read. A frame's tick may be
// started ahead, its passes running on the job system's threads while the caller draws the
// frame before; every entry point that touches the cells completes it first.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/LevelData.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/PixelWorldSimulator.h"
#include "sim/SimulationServices.h"
#include "sim/SoundCheckContainer.h"

namespace Tessark::Simulator {

class FakePixelWorld {
public:
    // Band width.
    static constexpr int Step = PixelWorldSimulator::Step;
    // The width of every level's grid order.
    static constexpr int LevelWidth = 192;
    // Every cell from this row up that the level leaves empty becomes a thunder cloud.
    static constexpr int CloudRow = 236;

    using StepReport = PixelWorldSimulator::StepReport;

    explicit FakePixelWorld(Engine::Jobs::JobSystem* jobs = nullptr);
    FakePixelWorld(const FakePixelWorld&) = delete;
    FakePixelWorld& operator=(const FakePixelWorld&) = delete;

    // Collaborators; null restores the default (own seeded source, a 60 Hz step clock).
    void SetRandom(ISimulationRandom* random);
    void SetClock(SimulationClock clock);
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _jobs = jobs; }
    // Completes every band job on its own, in schedule order (same result, no overlap).
    void SetMainThread(bool mainThread) { _mainThread = mainThread; }
    void SetPaused(bool paused) { _isPaused = paused; }
    bool IsPaused() const { return _isPaused; }
    void SetAngleIndex(int angle) { _angleIndex = PixelWorldSimulationJob::WrapAngle(angle); }
    int AngleIndex() const { return _angleIndex; }
    void SetDebugPixel(int x, int y) { _debugPixelX = x; _debugPixelY = y; }

    // Takes value copies of the shared tables and builds an empty world of the given size;
    // an unusable size or table is logged and leaves the world unable to step.
    bool Initialize(const PixelFactory& pixelFactory, const SimulationTables& tables, int width, int height);
    // Overwrites every cell from the level (seeded by one draw of the random source).
    void CreateLevel(const Data::LevelData& levelData);
    void CreateLevel(const Data::LevelData& levelData, uint32_t seed);
    // One frame's step: the drift is drawn every frame; unless paused, the world advances. A
    // tick started ahead is finished first.
    void Tick();
    // The next frame's tick, started now: the drift, the seeds, the time and the settings are
    // taken at once, and the passes run on the job system's threads while the caller goes on
    // (with one worker they run in the next call that completes them). Cells and random
    // draws come out as from Tick() called at this moment.
    void StartTick();
    // This frame's tick: the one started ahead, completed, or a whole Tick() when none was.
    void FinishTick();
    // Waits for the passes of a started tick (at once when none run); the tick still counts
    // as this frame's. A level written meanwhile is stepped by it afresh.
    void CompleteStep() const;
    // A tick was started and not yet finished.
    bool TickStarted() const { return _tickStarted; }
    // Its passes may still be running.
    bool StepRunning() const { return _stepRunning; }
    // The intro world's colour pass into the two colour arrays (or the targets below).
    void UpdateTexture();
    // The colour pass writes into these (width x height texels each, row 0 at the bottom)
    // in place of the world's own arrays, from now until Initialize or Dispose; empty spans
    // go back to the own arrays. Spans of another size are logged and not used.
    void SetPictureTargets(std::span<Color32> colours, std::span<Color32> glows);
    // Grow with every colour pass that changed an entry of the colour (heat-glow) array.
    // A pass is left out while no cell can have changed since the last one.
    uint64_t TextureVersion() const { return _textureVersion; }
    uint64_t HeatGlowTextureVersion() const { return _heatGlowTextureVersion; }
    // For tests, the reference: the colour pass is the per-cell colour job into the world's
    // own arrays, run on every call, and every pass counts as a change (the intro world's
    // component then copies the arrays into its textures). Cells and pictures come out the
    // same either way.
    static inline bool referenceColourPass = false;
    // Releases the cells and colour arrays; the world stops stepping until initialised again.
    void Dispose();

    bool CanSimulate() const { return _canSimulate; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool InBounds(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    int ToFlat(int x, int y) const { return x + y * width; }
    Pixel GetPixel(int x, int y) const;
    int FrameCount() const { return _frameCount; }
    bool Stepped() const { return _stepped; }
    uint32_t GetRandomSeed();

    // The cells with every requireSimulation flag as 0 (done) or 1 (waiting): a step leaves
    // its own mark in the flags of the cells it stepped, and the first of these after a step
    // fills them in, a pass over the cells.
    std::span<Pixel> PixelBuffer() {
        CompleteStep();
        FillInFlags();
        // The caller may write cells: the colours are made again.
        _coloursCurrent = false;
        return _pixelBuffer;
    }
    std::span<const Pixel> PixelBuffer() const {
        CompleteStep();
        FillInFlags();
        return _pixelBuffer;
    }
    const PixelFactory& Factory() const { return _pixelFactory; }
    std::span<const Color32> TextureData() const {
        return _colourTarget.empty() ? std::span<const Color32>(_textArr) : _colourTarget;
    }
    std::span<const Color32> HeatGlowTextureData() const {
        return _glowTarget.empty() ? std::span<const Color32>(_heatGlowTextArr) : _glowTarget;
    }
    const std::vector<std::vector<int>>& ColumnsX() const { return _columnsX; }
    const std::vector<std::vector<int>>& ColumnsY() const { return _columnsY; }
    const BandWavePlan& WavesX() const { return _wavesX; }
    const BandWavePlan& WavesY() const { return _wavesY; }
    const StepReport& LastStep() const {
        CompleteStep();
        return _lastStep;
    }
    ~FakePixelWorld();

private:
    // What a step reads that the caller may change while it runs, taken when it starts.
    struct StepPlan {
        Engine::Jobs::JobSystem* jobs = nullptr;
        bool mainThread = false;
        bool rowBands = false;
        bool stepped = false;
        uint8_t mark = 0;
        uint32_t wholeGridSeed = 0;
    };
    // The main-thread part of a tick: the drift, and unless paused the seeds, the time and
    // the jobs of the step; false when there is no step to run.
    bool PlanStep();
    // The passes of the planned step over the cells; touches nothing the caller reads or
    // writes while it runs.
    void RunPlannedStep();
    void LaunchPlannedStep();
    PixelWorldSimulationJob MakeJob(std::span<const int> xs, std::span<const int> ys, int jobIndex, int streamPass,
                                    uint32_t seed, float time);
    void MakeBandJobs(const std::vector<std::vector<int>>& bands, bool rowBands, float time);
    void RunBandWaves(bool checkReach);
    Engine::Jobs::JobSystem& Jobs() const;
    void FillInFlags() const;

    // Aligned so that a cell is one cache line: a cell across two would be fetched twice and
    // shared by the workers of two bands.
    std::vector<Pixel, CacheLineAllocator<Pixel>> _pixelBuffer;
    std::vector<Color32> _textArr;
    std::vector<Color32> _heatGlowTextArr;
    PixelFactory _pixelFactory;
    SimulationTables _tables;
    std::vector<int> _fullColumnX;
    std::vector<int> _fullColumnY;
    std::vector<std::vector<int>> _columnsX;
    std::vector<std::vector<int>> _columnsY;
    BandWavePlan _wavesX;
    BandWavePlan _wavesY;
    std::vector<uint8_t> _notesColumns;
    std::vector<uint8_t> _notesRows;
    std::vector<float> _glowLimits;
    // Every entry of the glow array is NoGlow.
    bool _glowClear = false;
    // The colour arrays hold the colours of the cells as they are.
    bool _coloursCurrent = false;
    std::span<Color32> _colourTarget;
    std::span<Color32> _glowTarget;
    uint64_t _textureVersion = 0;
    uint64_t _heatGlowTextureVersion = 0;
    int _xOffset = 0;
    // The last step's mark (0 once filled in or overwritten), and the one taken before it.
    mutable uint8_t _mark = 0;
    uint8_t _lastMark = 0;
    bool _stepped = false;
    int _frameCount = 0;
    int width = 0;
    int height = 0;
    bool _mainThread = false;
    bool _isPaused = false;
    int _angleIndex = 0;
    int _debugPixelX = -1;
    int _debugPixelY = -1;
    bool _canSimulate = false;

    SeededSimulationRandom _ownRandom{1};
    ISimulationRandom* _random = &_ownRandom;
    SimulationClock _clock;
    Engine::Jobs::JobSystem* _jobs = nullptr;
    // Per-step scratch, kept to spare the allocations: nothing reads the sound flags.
    std::vector<SoundCheckContainer> _sounds;
    std::vector<uint32_t> _bandSeeds;
    std::vector<int> _bandHomes;  // per band, its worker (BandHome)
    std::vector<PixelWorldSimulationJob> _bandJobs;
    PixelWorldSimulationJob _wholeGridJob;
    StepReport _lastStep;
    StepPlan _plan;
    // A tick taken ahead for the next frame, and whether it holds a step not yet shown; only
    // a planned step of a started tick is ever running.
    bool _tickStarted = false;
    bool _stepPlanned = false;
    mutable bool _stepRunning = false;
    // Last: destroyed first, it waits for the passes while what they use is still there.
    mutable Engine::Jobs::Launcher _launcher;
};

}  // namespace Tessark::Simulator
