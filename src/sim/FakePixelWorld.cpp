#include "sim/FakePixelWorld.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "sim/ColorJobs.h"
#include "sim/PixelWorldSimulatorJobUtil.h"
#include "sim/PixelWorldUtil.h"

namespace Tessark::Simulator {

using namespace PixelWorldSimulatorJobUtil;

namespace {

// The intro level writer: the level's cells, and thunder clouds over the empty sky.
struct IntroLevelJob {
    Pixel* Buffer = nullptr;
    int width = 1;
    std::span<const int32_t> ids;
    std::span<const int32_t> temperatures;
    PixelFactory pixelFactory;
    uint32_t seed = 0;

    void Execute(int i) const {
        const int x = i % width, y = i / width;
        const size_t entry = static_cast<size_t>(x) + static_cast<size_t>(y) * FakePixelWorld::LevelWidth;
        SimRandom rnd = SimRandom::CreateFromIndex(static_cast<uint32_t>(i) + seed);
        const float temperature = entry < temperatures.size() ? static_cast<float>(temperatures[entry]) : 0.0f;
        const int id = entry < ids.size() ? ids[entry] : 0;
        if (id != 0) {
            // An id outside the table (counted and logged before the job) leaves the cell empty.
            if (!pixelFactory.HasMaterial(id)) {
                Buffer[i] = PixelFactory::CreateEmpty(x, y);
                return;
            }
            Pixel p = pixelFactory.CreatePixel(x, y, id, rnd);
            p.temperature = temperature;
            Buffer[i] = p;
        } else if (y >= FakePixelWorld::CloudRow && pixelFactory.HasMaterial(Id(PixelMaterialId::ThunderCloud))) {
            Buffer[i] = pixelFactory.CreatePixel(x, y, PixelMaterialId::ThunderCloud, rnd);
        } else {
            Buffer[i] = PixelFactory::CreateEmpty(x, y);
        }
    }
};

uint32_t Bits(Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

// The intro world's colour pass over the cells [begin, end), noting whether any entry
// changed. While the glow array is clear (every entry NoGlow), only the cells that glow or
// are charged write theirs.
struct IntroColourJob {
    WriteColorJob colour;
    int materialCount = 0;
    bool glowClear = false;
    std::atomic<uint8_t>* changes = nullptr;

    static constexpr uint8_t ColourChanged = 1, GlowChanged = 2, Glowing = 4;

    void ExecuteRange(int begin, int end) const {
        // Everything the loop reads but the cells in locals: the colour stores are bytes,
        // which may alias anything, and would have the fields read again for every cell.
        const Pixel* const cells = colour.Buffer;
        Color32* const colours = colour.TextureBuffer;
        Color32* const glows = colour.HeatGlowTextureBuffer;
        const float* const limits = colour.glowLimits;
        const bool writeEveryGlow = !glowClear;
        const int last = materialCount - 1;
        const uint32_t noGlow = Bits(NoGlow);
        uint32_t colourDiff = 0, glowDiff = 0;
        bool glowing = false;
        for (int i = begin; i < end; ++i) {
            const Pixel& p = cells[i];
            const int32_t material = p.materialId;
            const int id = material < 0 ? 0 : (material > last ? last : material);
            const float limit = limits[id];
            if (WriteColorJob::Plain(p, limit)) [[likely]] {
                const Color32 c = p.GetColor();
                colourDiff |= Bits(colours[i]) ^ Bits(c);
                colours[i] = c;
                if (writeEveryGlow) {
                    glowDiff |= Bits(glows[i]) ^ noGlow;
                    glows[i] = NoGlow;
                }
            } else {
                const CellPicture picture = colour.GlowingOrChargedPicture(p, id, limit);
                colourDiff |= Bits(colours[i]) ^ Bits(picture.colour);
                glowDiff |= Bits(glows[i]) ^ Bits(picture.glow);
                colours[i] = picture.colour;
                glows[i] = picture.glow;
                glowing |= Bits(picture.glow) != noGlow;
            }
        }
        const uint8_t change = (colourDiff != 0 ? ColourChanged : 0) | (glowDiff != 0 ? GlowChanged : 0) |
                               (glowing ? Glowing : 0);
        if (change != 0) changes->fetch_or(change, std::memory_order_relaxed);
    }
};

}  // namespace

FakePixelWorld::FakePixelWorld(Engine::Jobs::JobSystem* jobs) : _jobs(jobs) {}

void FakePixelWorld::SetRandom(ISimulationRandom* random) { _random = random != nullptr ? random : &_ownRandom; }

void FakePixelWorld::SetClock(SimulationClock clock) { _clock = std::move(clock); }

Engine::Jobs::JobSystem& FakePixelWorld::Jobs() const {
    return _jobs != nullptr ? *_jobs : Engine::Jobs::JobSystem::Default();
}

uint32_t FakePixelWorld::GetRandomSeed() { return Data::LevelSeedFromUniform(static_cast<double>(_random->Value())); }

bool FakePixelWorld::Initialize(const PixelFactory& pixelFactory, const SimulationTables& tables, int w, int h) {
    CompleteStep();
    _tickStarted = false;
    _stepPlanned = false;
    _canSimulate = false;
    if (!pixelFactory.IsValid() || pixelFactory.TotalElement() <= 0) {
        Engine::Log::Error("FakePixelWorld: the material table is not usable");
        return false;
    }
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t{1} << 28)) {
        Engine::Log::Error("FakePixelWorld: world size " + std::to_string(w) + " x " + std::to_string(h) +
                           " is not usable");
        return false;
    }
    _pixelFactory = pixelFactory;
    _tables = tables;
    width = w;
    height = h;
    const int count = w * h;

    _textArr.assign(static_cast<size_t>(count), Color32{});
    _heatGlowTextArr.assign(static_cast<size_t>(count), Color32{});
    _mark = 0;
    _lastMark = 0;
    _pixelBuffer.assign(static_cast<size_t>(count), Pixel{});
    RunPerCell(Jobs(), count, GenerateEmptyMap{_pixelBuffer.data(), width});

    _fullColumnX.resize(static_cast<size_t>(w));
    _fullColumnY.resize(static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) _fullColumnX[static_cast<size_t>(i)] = i;
    for (int i = 0; i < h; ++i) _fullColumnY[static_cast<size_t>(i)] = i;
    _columnsX = PixelWorldUtil::DivideToColumnsByStep(w, Step);
    _columnsY = PixelWorldUtil::DivideToColumnsByStep(h, Step);
    _wavesX = BandWavePlan::Build(_columnsX, 2 * PixelWorldSimulator::BandReach);
    _wavesY = BandWavePlan::Build(_columnsY, 2 * PixelWorldSimulator::BandReach);
    _notesColumns = PixelWorldSimulator::ResetNotes(_pixelFactory, false);
    _notesRows = PixelWorldSimulator::ResetNotes(_pixelFactory, true);
    _glowClear = false;
    _coloursCurrent = false;
    _colourTarget = {};
    _glowTarget = {};
    _textureVersion += 1;
    _heatGlowTextureVersion += 1;
    _glowLimits = WriteColorJob::GlowLimits(_pixelFactory);

    _xOffset = 0;
    _stepped = false;
    _frameCount = 0;
    _lastStep = {};
    _canSimulate = true;
    return true;
}

void FakePixelWorld::CreateLevel(const Data::LevelData& levelData) {
    if (!_canSimulate) {
        Engine::Log::Error("FakePixelWorld: CreateLevel before the world is initialised");
        return;
    }
    CreateLevel(levelData, GetRandomSeed());
}

void FakePixelWorld::CreateLevel(const Data::LevelData& levelData, uint32_t seed) {
    if (!_canSimulate) {
        Engine::Log::Error("FakePixelWorld: CreateLevel before the world is initialised");
        return;
    }
    const int count = width * height;
    int invalid = 0;
    for (int i = 0; i < count; ++i) {
        const size_t entry = static_cast<size_t>(i % width) + static_cast<size_t>(i / width) * LevelWidth;
        if (entry >= levelData.elementIdArray.size()) continue;
        const int id = levelData.elementIdArray[entry];
        if (id != 0 && !_pixelFactory.HasMaterial(id)) ++invalid;
    }
    if (invalid > 0)
        Engine::Log::Error("FakePixelWorld: " + std::to_string(invalid) +
                           " level cells hold a material id outside the table and stay empty");
    CompleteStep();
    // Every cell is written afresh, with flags of 0.
    _mark = 0;
    _coloursCurrent = false;
    RunPerCell(Jobs(), count,
               IntroLevelJob{_pixelBuffer.data(), width, levelData.elementIdArray, levelData.elementTemperatureArray,
                             _pixelFactory, seed});
    // A step started for the next frame steps the new level, not the cells it ran on.
    if (_stepPlanned) LaunchPlannedStep();
}

PixelWorldSimulationJob FakePixelWorld::MakeJob(std::span<const int> xs, std::span<const int> ys, int jobIndex,
                                                int streamPass, uint32_t seed, float time) {
    PixelWorldSimulationJob job;
    job.RandomSeed = seed;
    job.pixelFactory = _pixelFactory;
    job.tables = &_tables;
    job.YMin = 0;
    job.YMax = height;
    job.BufferWidth = width;
    job.BufferHeight = height;
    job.xIndexes = xs;
    job.yIndexes = ys;
    job.DebugPixel = {_debugPixelX, _debugPixelY};
    job.angleShift = _angleIndex;
    job.Buffer = _pixelBuffer.data();
    job.SoundCheckContainerBuffer = _sounds.data();
    job.JobIndex = jobIndex;
    job.StreamPass = streamPass;
    job.Time = time;
    job.SetDoneMark(_mark);
    return job;
}

void FakePixelWorld::Tick() {
    if (_tickStarted) FinishTick();
    if (!PlanStep()) return;
    RunPlannedStep();
    _frameCount += 1;
}

void FakePixelWorld::StartTick() {
    if (_tickStarted) FinishTick();
    if (!_canSimulate) return;
    _tickStarted = true;
    _stepPlanned = PlanStep();
    if (_stepPlanned) LaunchPlannedStep();
}

void FakePixelWorld::FinishTick() {
    if (!_tickStarted) {
        Tick();
        return;
    }
    CompleteStep();
    _tickStarted = false;
    if (!_stepPlanned) return;
    _stepPlanned = false;
    _frameCount += 1;
}

void FakePixelWorld::CompleteStep() const {
    if (!_stepRunning) return;
    _stepRunning = false;
    _launcher.Wait();
}

void FakePixelWorld::LaunchPlannedStep() {
    _stepRunning = true;
    _launcher.Start(*_plan.jobs, [this] { RunPlannedStep(); });
}

FakePixelWorld::~FakePixelWorld() { CompleteStep(); }

bool FakePixelWorld::PlanStep() {
    if (!_canSimulate) return false;
    _xOffset = _random->Range(0, 4);
    if (_isPaused) return false;
    _coloursCurrent = false;

    const bool rowBands = _angleIndex == 2 || _angleIndex == 6;
    std::vector<std::vector<int>>& bands = rowBands ? _columnsY : _columnsX;
    const int n = static_cast<int>(bands.size());
    const int dimension = rowBands ? height : width;
    // Cleared by each run of the step (it may run twice: see CreateLevel).
    _sounds.resize(static_cast<size_t>(n));
    _stepped = !_stepped;
    // A fresh mark makes every cell wait without writing it (a pass that writes every cell
    // leaves the lines dirty in one worker's cache for the band jobs on the others to fetch):
    // only a flag still holding this mark from its last round is set to 1.
    _lastMark = NextStepMark(_lastMark);
    const float time = _clock ? _clock() : static_cast<float>(_frameCount) / 60.0f;

    // Stream pass 0 runs as one job over the whole grid with nothing beside it: the weapons
    // of that pass reach much further than a band, and the band jobs refuse wide explosions
    // only in stream pass 1. The bands still drift once for this pass.
    for (std::vector<int>& band : bands) PixelWorldSimulator::CalculateIndexWithOffset(band, _xOffset, dimension);
    _plan = StepPlan{&Jobs(), _mainThread, rowBands, _stepped, _lastMark, GetRandomSeed()};
    _mark = _lastMark;
    _wholeGridJob = MakeJob(_fullColumnX, _fullColumnY, 0, 0, _plan.wholeGridSeed, time);

    // Stream pass 1: drift and seeds in the order of the two alternating waves, the bands
    // 1, 3, 5 .. first on a stepped frame and the bands 0, 2, 4 .. first on the others.
    _bandSeeds.assign(static_cast<size_t>(n), 0);
    for (int half = 0; half < 2; ++half) {
        const bool evenI = _stepped == (half == 0);
        for (int i = 1; i <= n; ++i) {
            if ((i % 2 == 0) != evenI) continue;
            const int b = i - 1;
            PixelWorldSimulator::CalculateIndexWithOffset(bands[static_cast<size_t>(b)], _xOffset, dimension);
            _bandSeeds[static_cast<size_t>(b)] = GetRandomSeed();
        }
    }
    MakeBandJobs(bands, rowBands, time);
    _lastStep.xOffset = _xOffset;
    return true;
}

void FakePixelWorld::MakeBandJobs(const std::vector<std::vector<int>>& bands, bool rowBands, float time) {
    const int n = static_cast<int>(bands.size());
    _bandJobs.resize(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        const std::vector<int>& band = bands[static_cast<size_t>(b)];
        std::span<const int> xs = rowBands ? std::span<const int>(_fullColumnX) : std::span<const int>(band);
        std::span<const int> ys = rowBands ? std::span<const int>(band) : std::span<const int>(_fullColumnY);
        _bandJobs[static_cast<size_t>(b)] = MakeJob(xs, ys, b, 1, _bandSeeds[static_cast<size_t>(b)], time);
    }
    const int dimension = rowBands ? height : width;
    _bandHomes.resize(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b)
        _bandHomes[static_cast<size_t>(b)] = BandHome(bands[static_cast<size_t>(b)], dimension, Jobs().Workers());
}

void FakePixelWorld::RunPlannedStep() {
    Engine::Jobs::JobSystem& jobs = *_plan.jobs;
    const bool rowBands = _plan.rowBands;
    const std::vector<uint8_t>& notes = rowBands ? _notesRows : _notesColumns;
    // Run again on a level written after the step was planned, it starts from the same state.
    _mark = _plan.mark;
    std::fill(_sounds.begin(), _sounds.end(), SoundCheckContainer{});
    _lastStep.rowBands = rowBands;
    _lastStep.wholeGridSeed = _plan.wholeGridSeed;
    _lastStep.jobs.clear();

    std::atomic<uint8_t> found{0};
    RunResetPass(jobs, width * height,
                 ResetPixelJob{_pixelBuffer.data(), notes.data(), static_cast<int>(notes.size()), &found, _mark});
    const uint8_t noted = found.load(std::memory_order_relaxed);
    // With no cell of the pass the job would only walk and shuffle its own generator.
    _lastStep.wholeGridRan = (noted & NoteWholeGrid) != 0;
    if (_lastStep.wholeGridRan) _wholeGridJob.Execute();
    RunBandWaves((noted & NoteLongReach) != 0);
}

void FakePixelWorld::RunBandWaves(bool checkReach) {
    Engine::Jobs::JobSystem& jobs = *_plan.jobs;
    const bool rowBands = _plan.rowBands;
    std::vector<std::vector<int>>& bands = rowBands ? _columnsY : _columnsX;
    const BandWavePlan& plan = rowBands ? _wavesY : _wavesX;
    const std::vector<uint8_t>& notes = rowBands ? _notesRows : _notesColumns;
    // The waves run forward on a stepped frame and backward on the others, so that no band
    // always goes first.
    const int waveCount = static_cast<int>(plan.waves.size());
    const PixelWorldSimulator::LongReachCheck check{_pixelBuffer, width, height, &bands, rowBands, notes, _mark};
    for (int k = 0; k < waveCount; ++k) {
        const int w = _plan.stepped ? k : waveCount - 1 - k;
        PixelWorldSimulator::RunBandWave(jobs, _plan.mainThread, plan.waves[static_cast<size_t>(w)], w, _bandJobs,
                                         _bandSeeds, checkReach ? &check : nullptr, _lastStep, _bandHomes);
    }
}

void FakePixelWorld::SetPictureTargets(std::span<Color32> colours, std::span<Color32> glows) {
    CompleteStep();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if ((!colours.empty() || !glows.empty()) && (colours.size() != count || glows.size() != count)) {
        Engine::Log::Error("FakePixelWorld: picture targets of " + std::to_string(colours.size()) + " and " +
                           std::to_string(glows.size()) + " texels for " + std::to_string(count) + " cells; not used");
        colours = {};
        glows = {};
    }
    _colourTarget = colours;
    _glowTarget = glows;
    // What the new arrays hold is not known.
    _glowClear = false;
    _coloursCurrent = false;
    _textureVersion += 1;
    _heatGlowTextureVersion += 1;
}

void FakePixelWorld::UpdateTexture() {
    if (!_canSimulate) return;
    CompleteStep();
    const int count = width * height;
    Color32* const colours = _colourTarget.empty() ? _textArr.data() : _colourTarget.data();
    Color32* const glows = _glowTarget.empty() ? _heatGlowTextArr.data() : _glowTarget.data();
    const WriteColorJob colour{_pixelBuffer.data(), colours, glows, _pixelFactory, true, _glowLimits.data()};
    if (referenceColourPass) {
        RunPerCell(Jobs(), count, colour);
        _textureVersion += 1;
        _heatGlowTextureVersion += 1;
        _glowClear = false;
        return;
    }
    // No cell changed since the last pass: it would write the same again.
    if (_coloursCurrent) return;
    std::atomic<uint8_t> changes{0};
    const IntroColourJob job{colour, static_cast<int>(_glowLimits.size()), _glowClear, &changes};
    RunSlices(Jobs(), count, 4, job);
    _coloursCurrent = true;
    const uint8_t change = changes.load(std::memory_order_relaxed);
    if ((change & IntroColourJob::ColourChanged) != 0) _textureVersion += 1;
    if ((change & IntroColourJob::GlowChanged) != 0) _heatGlowTextureVersion += 1;
    _glowClear = (change & IntroColourJob::Glowing) == 0;
}

void FakePixelWorld::FillInFlags() const {
    if (_mark == 0) return;
    // Only the flags change, and only between steps; const readers see them as they would
    // have been written.
    RunFillInFlags(Jobs(), width * height, FillInFlagsJob{const_cast<Pixel*>(_pixelBuffer.data()), _mark});
    _mark = 0;
}

void FakePixelWorld::Dispose() {
    CompleteStep();
    _tickStarted = false;
    _stepPlanned = false;
    _canSimulate = false;
    _mark = 0;
    _coloursCurrent = false;
    _colourTarget = {};
    _glowTarget = {};
    _pixelBuffer = {};
    _textArr = {};
    _heatGlowTextArr = {};
    _bandJobs = {};
    _sounds = {};
}

Pixel FakePixelWorld::GetPixel(int x, int y) const {
    CompleteStep();
    FillInFlags();
    return _canSimulate && InBounds(x, y) ? _pixelBuffer[static_cast<size_t>(ToFlat(x, y))] : BorderPixel(x, y);
}

}  // namespace Tessark::Simulator
