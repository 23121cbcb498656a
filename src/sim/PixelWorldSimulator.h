#pragma once
// The step scheduler of one pixel world: it owns the cell array, the colour and heat-glow
// buffers, the drifting bands and the per-step sound records. A step is a reset pass, one
// whole-grid job for stream pass 0, then the band jobs of stream pass 1 in waves laid out
// so that no two jobs that run at once can reach the same cell; the result is the same on
// any number of worker threads. While every waiting cell's behaviour stays within two cells
// of its own (movers, plain custom tables), the bands are 6 cells wide and two waves of up
// to 32 jobs share the threads; otherwise they are 16 wide with a margin for explosions.
// Each band job goes to the worker that owns the slice of the grid holding the band's
// middle, so that step after step a worker meets much the same cells; the pass before the
// step runs over whole rows.
#include <atomic>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/SimRandom.h"
#include "sim/SimulationServices.h"
#include "sim/SoundCheckContainer.h"

namespace Tessark::Simulator {

// Blocks on 64-byte boundaries, so that every cell record is exactly one cache line: a
// cell read or written touches one line, and two band jobs never share one.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, size_t n) { ::operator delete(p, n * sizeof(T), std::align_val_t{64}); }
    friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

// A picture as 8-bit RGBA texels, row 0 at the bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Which bands run together. Bands are consecutive runs of positions on a cycle (the drift
// wraps them around the world); two bands share a wave only when, on both sides around the
// cycle, at least `minGap` positions of other bands lie between them.
struct BandWavePlan {
    std::vector<int> waveOf;              // per band
    std::vector<std::vector<int>> waves;  // band indexes of each wave, increasing

    static BandWavePlan Build(const std::vector<std::vector<int>>& bands, int minGap);
};

class PixelWorldSimulator {
public:
    // Band width.
    static constexpr int Step = 16;
    // How far from its own cell a behaviour that runs in bands may read or write: an
    // explosion of range 15 centred on a neighbour. Behaviours that reach further run with
    // no other job beside them.
    static constexpr int BandReach = Step;
    // How far a behaviour that stays near may read or write: one move, then the heat,
    // fire and charge of the cell's new neighbours.
    static constexpr int NearReach = 2;
    // Band width while every waiting cell stays near.
    static constexpr int NarrowStep = 6;

    // One band job of the last step, in the order the jobs ran.
    struct BandJobRecord {
        int band = 0;
        int wave = 0;
        uint32_t seed = 0;
        bool ranAlone = false;  // held back from its wave for a behaviour that reaches further
    };
    struct StepReport {
        int xOffset = 0;
        bool rowBands = false;
        bool narrowBands = false;  // the 6-wide layout ran (band numbers index it)
        uint32_t wholeGridSeed = 0;
        bool wholeGridRan = false;  // skipped when no cell belongs to the whole-grid pass
        std::vector<BandJobRecord> jobs;
    };

    explicit PixelWorldSimulator(Engine::Jobs::JobSystem* jobs = nullptr);
    ~PixelWorldSimulator();
    PixelWorldSimulator(const PixelWorldSimulator&) = delete;
    PixelWorldSimulator& operator=(const PixelWorldSimulator&) = delete;

    // Collaborators; null restores the default (own seeded source, a 60 Hz step clock, no sound).
    void SetRandom(ISimulationRandom* random);
    void SetClock(SimulationClock clock);
    void SetSoundPlayer(ISimulationSoundPlayer* player) { _audioManager = player; }
    void SetJobSystem(Engine::Jobs::JobSystem* jobs);
    // Completes every band job on its own, in schedule order (same result, no overlap).
    void SetMainThread(bool mainThread) { _mainThread = mainThread; }

    void SetUp(const PixelFactory& pixelFactory, const SimulationTables& tables = SimulationTables::Default());
    void BuildSimulation(int width, int height);
    void Tick();
    void UpdateTexture();

    void HandleSingleFirstStreamJob(std::span<SoundCheckContainer> soundCheckContainerBuffer);
    void CheckForSound(std::span<const SoundCheckContainer> checkBuffer);
    void ClearAll();
    void LoadTextureData(const RgbaImage& texture, SimRandom& rnd);
    int CreatePixelLine(int2 startPixel, int2 endPixel, int materialId, int spawnId, SimRandom& rnd, bool isReplacer);
    void DeletePixelLine(int2 startPixel, int2 endPixel, int materialId, SimRandom& rnd);

    Pixel GetPixel(int x, int y) const;
    bool InBounds(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    int ToFlat(int x, int y) const { return x + y * width; }
    // Writes the record at its own position (dropped outside the grid).
    void UpdatePixel(const Pixel& pixel);
    void ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, SimRandom& rnd);
    void ClearPixel(Pixel& pixel) const { pixel = PixelFactory::CreateEmpty(pixel.x, pixel.y); }
    uint32_t GetRandomSeed();
    static std::vector<int>& CalculateIndexWithOffset(std::vector<int>& columns, int offset, int dimensionWidth);
    static int GetJobWorkerThreadCount() { return 3; }

    int Width() const { return width; }
    int Height() const { return height; }
    int AngleIndex() const { return _angleIndex; }
    void SetAngleIndex(int angle) { _angleIndex = PixelWorldSimulationJob::WrapAngle(angle); }
    bool ThermalView() const { return _isThermalView; }
    void SetThermalView(bool thermal) {
        if (thermal != _isThermalView) _coloursCurrent = false;
        _isThermalView = thermal;
    }
    bool IsBuilt() const { return _isBuilt; }
    int FrameCount() const { return _frameCount; }
    bool Stepped() const { return _stepped; }
    void SetDebugPixel(int x, int y) { _debugPixelX = x; _debugPixelY = y; }

    // The world, index x + y * width; read and written between steps, from the thread that
    // steps it. A step leaves its mark in requireSimulation (see
    // PixelWorldSimulationJob::DoneMark); the first of these after a step fills every flag in
    // as 0 or 1, a pass over the cells.
    std::span<Pixel> PixelBuffer() {
        FillInFlags();
        _coloursCurrent = false;
        return pixelBuffer;
    }
    std::span<const Pixel> PixelBuffer() const {
        FillInFlags();
        return pixelBuffer;
    }
    // The world as the last step left it, without that pass, for readers of every field but
    // requireSimulation.
    std::span<const Pixel> SteppedCells() const { return pixelBuffer; }
    const PixelFactory& Factory() const { return pixelFactory; }
    // The colour and heat-glow textures (width x height, row 0 at the bottom). UpdateTexture
    // colours them again only after the cells may have changed (a step, any write, another
    // view or table), so a paused world costs no colour pass; the version grows with every
    // pass, so the screen layer knows when to upload.
    std::span<const Color32> TextureData() const { return _textArr; }
    std::span<const Color32> HeatGlowTextureData() const { return _heatGlowTextArr; }
    uint64_t TextureVersion() const { return _textureVersion; }

    const std::vector<std::vector<int>>& ColumnsX() const { return _columnsX; }
    const std::vector<std::vector<int>>& ColumnsY() const { return _columnsY; }
    const BandWavePlan& WavesX() const { return _wavesX; }
    const BandWavePlan& WavesY() const { return _wavesY; }
    const std::vector<std::vector<int>>& NarrowColumnsX() const { return _narrowX; }
    const std::vector<std::vector<int>>& NarrowColumnsY() const { return _narrowY; }
    const BandWavePlan& NarrowWavesX() const { return _narrowWavesX; }
    const BandWavePlan& NarrowWavesY() const { return _narrowWavesY; }
    const StepReport& LastStep() const { return _lastStep; }

    // Whether a cell of this material, waiting in a band pass, may reach past BandReach.
    static bool ReachesPastBand(const PixelMaterial& material, bool rowBands);
    // Whether a cell of this material, in a band pass, reads and writes only within
    // NearReach of its own position.
    static bool StaysNear(const PixelMaterial& material);
    // Per material id, the reset pass's notes (ResetNote bits) under column or row bands.
    static std::vector<uint8_t> ResetNotes(const PixelFactory& pixelFactory, bool rowBands);
    // Whether a waiting cell within BandReach of the band holds a material noted as
    // reaching further; reads only the cells a job over the band may touch. `mark` is the
    // step's done mark (0: a waiting cell's flag is 1).
    static bool BandHasLongReach(std::span<const Pixel> buffer, int width, int height, std::span<const int> band,
                                 bool rowBands, std::span<const uint8_t> notes, uint8_t mark = 0);

    // What a wave needs to find the band jobs that must run alone.
    struct LongReachCheck {
        std::span<const Pixel> buffer;
        int width = 0;
        int height = 0;
        const std::vector<std::vector<int>>* bands = nullptr;
        bool rowBands = false;
        std::span<const uint8_t> notes;
        uint8_t mark = 0;
    };
    // Runs the band jobs of one wave together (one after another when `oneByOne`), each first
    // offered to the worker `homes` gives its band (see BandHome; worker 0 without one); with
    // a check, a job near a behaviour that reaches past its band is held back and run alone
    // after the wave, in band order. Every job run is recorded in `report`.
    static void RunBandWave(Engine::Jobs::JobSystem& jobs, bool oneByOne, const std::vector<int>& members, int waveIndex,
                            std::vector<PixelWorldSimulationJob>& bandJobs, const std::vector<uint32_t>& seeds,
                            const LongReachCheck* check, StepReport& report, std::span<const int> homes = {});

private:
    PixelWorldSimulationJob MakeJob(std::span<const int> xs, std::span<const int> ys, int jobIndex, int streamPass,
                                    uint32_t seed, std::span<SoundCheckContainer> sounds, float time) const;
    float CurrentTime() const;
    void RunWholeGridJob(std::span<SoundCheckContainer> sounds, bool hasWork);
    Engine::Jobs::JobSystem& Jobs() const;
    // Writes the flags of the last step's mark as plain 0 and 1 (nothing when they are).
    void FillInFlags() const;
    // requireSimulation of one stored cell as FillInFlags would write it.
    uint8_t FlagOf(const Pixel& cell) const {
        return _mark == 0 ? cell.requireSimulation : (cell.requireSimulation == _mark ? 0 : 1);
    }

    std::vector<Pixel, CacheLineAllocator<Pixel>> pixelBuffer;
    std::vector<Color32> _textArr;
    std::vector<Color32> _heatGlowTextArr;
    PixelFactory pixelFactory;
    SimulationTables _tables;
    std::vector<std::vector<int>> _columnsX;
    std::vector<std::vector<int>> _columnsY;
    std::vector<int> _fullColumnX;
    std::vector<int> _fullColumnY;
    BandWavePlan _wavesX;
    BandWavePlan _wavesY;
    std::vector<std::vector<int>> _narrowX;
    std::vector<std::vector<int>> _narrowY;
    BandWavePlan _narrowWavesX;
    BandWavePlan _narrowWavesY;
    // Per material id, ResetNote bits under column bands / under row bands.
    std::vector<uint8_t> _notesColumns;
    std::vector<uint8_t> _notesRows;
    std::vector<float> _glowLimits;
    int _xOffset = 0;
    bool _stepped = false;
    int _frameCount = 0;
    int width = 0;
    int height = 0;
    bool _mainThread = false;
    bool _isThermalView = false;
    ISimulationSoundPlayer* _audioManager = nullptr;
    int _angleIndex = 0;
    int _debugPixelX = -1;
    int _debugPixelY = -1;
    bool _isBuilt = false;
    // The done mark of the last step while its flags are not filled in, else 0; marks run
    // from 2 to 255 and round again.
    mutable uint8_t _mark = 0;
    uint8_t _lastMark = 0;

    SeededSimulationRandom _ownRandom{1};
    ISimulationRandom* _random = &_ownRandom;
    SimulationClock _clock;
    Engine::Jobs::JobSystem* _jobs = nullptr;
    std::vector<SoundCheckContainer> _sounds;
    std::vector<uint32_t> _bandSeeds;
    std::vector<int> _bandHomes;  // per band, its worker (BandHome)
    StepReport _lastStep;
    uint64_t _textureVersion = 0;
    // The textures show the cells as they are: cleared by everything that may change a cell.
    bool _coloursCurrent = false;
};

}  // namespace Tessark::Simulator
