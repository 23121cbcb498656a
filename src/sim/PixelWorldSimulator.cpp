/*
 * Keeps the cell grid and drives its steps: SetUp takes the material table, BuildSimulation lays
 * out the grid and its bands, and both must come before Tick. A step marks the cells as waiting,
 * runs one job over the whole grid, then runs the band jobs in waves whose members lie too far
 * apart to touch the same cells. A single byte per cell tells waiting from done, either as plain 0
 * and 1 or against the mark of the last step. Edits from outside therefore turn marks back into
 * plain flags first. Whatever changes cells also makes the colour arrays stale, and UpdateTexture
 * refills them only then.
 */
#include "sim/PixelWorldSimulator.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "sim/ColorJobs.h"
#include "sim/LineUtility.h"
#include "sim/PixelWorldSimulatorJobUtil.h"
#include "sim/PixelWorldUtil.h"

namespace Tessark::Simulator {

using namespace PixelWorldSimulatorJobUtil;

// Bands are taken as consecutive runs of positions, with the last one next to the first. Four
// bands of 10 with minGap 10 give the waves {0, 2} and {1, 3}. Three such bands need three waves,
// because bands 0 and 2 touch around the cycle.
BandWavePlan BandWavePlan::Build(const std::vector<std::vector<int>>& bands, int minGap) {
    BandWavePlan plan;
    const int n = static_cast<int>(bands.size());
    std::vector<int> prefix(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + static_cast<int>(bands[static_cast<size_t>(i)].size());
    const int total = prefix[static_cast<size_t>(n)];
    auto size = [&](int i) { return static_cast<int>(bands[static_cast<size_t>(i)].size()); };

    // Greedy in band order: the first wave in which the band keeps its distance from every
    // band already there, measured both ways around the cycle.
    plan.waveOf.assign(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        // The loop always ends: a wave that holds no band yet has nothing to compare with, so the
        // band fits there at the latest.
        for (int wave = 0;; ++wave) {
            bool fits = true;
            for (int j = 0; j < i && fits; ++j) {
                if (plan.waveOf[static_cast<size_t>(j)] != wave) continue;
                const int between = prefix[static_cast<size_t>(i)] - prefix[static_cast<size_t>(j) + 1];
                // For bands 0 and 3 of four bands of 10, between is 20 but around is 40 - 10 - 10
                // - 20 = 0, so they may not share a wave.
                const int around = total - size(i) - size(j) - between;
                fits = between >= minGap && around >= minGap;
            }
            if (fits) {
                plan.waveOf[static_cast<size_t>(i)] = wave;
                if (static_cast<int>(plan.waves.size()) <= wave) plan.waves.resize(static_cast<size_t>(wave) + 1);
                plan.waves[static_cast<size_t>(wave)].push_back(i);
                break;
            }
        }
    }
    return plan;
}

PixelWorldSimulator::PixelWorldSimulator(Engine::Jobs::JobSystem* jobs) : _jobs(jobs) {}

PixelWorldSimulator::~PixelWorldSimulator() = default;

// The pointer is kept, not owned, so the generator must outlive its use here. Null switches back
// to the simulator's own generator.
void PixelWorldSimulator::SetRandom(ISimulationRandom* random) { _random = random != nullptr ? random : &_ownRandom; }

void PixelWorldSimulator::SetClock(SimulationClock clock) { _clock = std::move(clock); }

void PixelWorldSimulator::SetJobSystem(Engine::Jobs::JobSystem* jobs) { _jobs = jobs; }

Engine::Jobs::JobSystem& PixelWorldSimulator::Jobs() const {
    return _jobs != nullptr ? *_jobs : Engine::Jobs::JobSystem::Default();
}

// With a mark in force, a cell is done if it holds that mark and waiting if it holds anything
// else. A record written with flag 0 would then read as waiting, so methods that write single
// cells call this first.
void PixelWorldSimulator::FillInFlags() const {
    if (_mark == 0) return;
    // Only the flags change, and only between steps; const readers see them as they would
    // have been written.
    RunFillInFlags(Jobs(), width * height, FillInFlagsJob{const_cast<Pixel*>(pixelBuffer.data()), _mark});
    // Without this reset the freshly written zeros would differ from the mark, and every finished
    // cell would count as waiting again.
    _mark = 0;
}

// Tells whether a band job could touch cells beyond BandReach, which would break the spacing of
// the waves. Cells of the other stream pass don't count, because band jobs don't run them. An
// unlisted behaviour counts as short here but as far in StaysNear, so a new behaviour has to be
// considered in both.
bool PixelWorldSimulator::ReachesPastBand(const PixelMaterial& material, bool rowBands) {
    if (material.streamPass != 1) return false;
    auto far = [rowBands](ConcreteBehaviourType type) {
        switch (type) {
            // A bolt walks the height of the world with a sideways wander of 5 and ends in
            // an explosion of range 13.
            case ConcreteBehaviourType::Lightning: return true;
            // Rays strike down a whole column whatever the gravity: across every row band.
            case ConcreteBehaviourType::HeatRay:
            case ConcreteBehaviourType::FreezeRay:
            case ConcreteBehaviourType::DestructionRay:
            case ConcreteBehaviourType::GodRay: return rowBands;
            default: return false;
        }
    };
    return far(material.concreteBehaviourType) || far(material.methodPoweredConcreteBehaviourType);
}

// Decides whether a material allows the narrow layout, whose waves are spaced for NearReach only.
// The list names what is known to stay near; anything else is far, which costs only the use of the
// wide layout.
bool PixelWorldSimulator::StaysNear(const PixelMaterial& material) {
    // Band jobs skip the whole-grid pass's cells.
    if (material.streamPass != 1) return true;
    auto near = [](ConcreteBehaviourType type) {
        switch (type) {
            // One move to a neighbour at most, and actions on the 3 x 3 around the cell.
            case ConcreteBehaviourType::None:
            case ConcreteBehaviourType::Powder:
            case ConcreteBehaviourType::Liquid:
            case ConcreteBehaviourType::Solid:
            case ConcreteBehaviourType::HardPowder:
            case ConcreteBehaviourType::Gas:
            case ConcreteBehaviourType::DGas:
            case ConcreteBehaviourType::MoveGasV2:
            case ConcreteBehaviourType::Molten:
            case ConcreteBehaviourType::MoltenRadiation:
            case ConcreteBehaviourType::Spout:
            case ConcreteBehaviourType::MegaFluid:
            case ConcreteBehaviourType::Algae:
            case ConcreteBehaviourType::Bubble:
            case ConcreteBehaviourType::Oil:
            case ConcreteBehaviourType::LampOil:
            case ConcreteBehaviourType::Foam:
            case ConcreteBehaviourType::ThunderCloud:
            case ConcreteBehaviourType::Ember: return true;
            default: return false;
        }
    };
    if (!near(material.concreteBehaviourType) || !near(material.methodPoweredConcreteBehaviourType)) return false;
    // An action table that explodes reaches as far as its explosion.
    for (const ActionTable* table : {&material.methodMap, &material.methodPoweredMap})
        for (const auto& tile : *table)
            for (const BehaviourAction& a : tile)
                if (a.type == CustomBehaviourType::Explode) return false;
    // A feeding reaction hands the cell to a creature's routine.
    for (const ReactionInfo& r : material.reactions)
        if (r.func == 1) return false;
    return true;
}

void PixelWorldSimulator::SetUp(const PixelFactory& factory, const SimulationTables& tables) {
    _coloursCurrent = false;
    pixelFactory = factory;
    _tables = tables;
    // The glow limits and both note lists are derived from the factory just stored, so they have
    // to follow that assignment and be rebuilt whenever the table changes.
    _glowLimits = WriteColorJob::GlowLimits(pixelFactory);
    _notesColumns = ResetNotes(pixelFactory, false);
    _notesRows = ResetNotes(pixelFactory, true);
}

// Gives one byte per material, in table order, for the given band direction. A Lightning material
// of pass 1 gets NoteFar and NoteLongReach. A HeatRay material of pass 1 gets NoteFar for column
// bands and both notes for row bands. A material of pass 0 gets NoteWholeGrid alone.
std::vector<uint8_t> PixelWorldSimulator::ResetNotes(const PixelFactory& factory, bool rowBands) {
    std::vector<uint8_t> notes;
    if (!factory.IsValid()) return notes;
    for (const PixelMaterial& m : factory.MaterialMap()) {
        const uint8_t wholeGrid = m.streamPass == 0 ? NoteWholeGrid : 0;
        const uint8_t far = StaysNear(m) ? 0 : NoteFar;
        notes.push_back(static_cast<uint8_t>(wholeGrid | far | (ReachesPastBand(m, rowBands) ? NoteLongReach : 0)));
    }
    return notes;
}

// A refused size or a missing table leaves an earlier world in place, cells and layout included.
void PixelWorldSimulator::BuildSimulation(int w, int h) {
    _coloursCurrent = false;
    // The product is formed in 64 bits, so large sides can't overflow before the test. 16384 x
    // 16384 is exactly 2^28 cells and is still accepted.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t{1} << 28)) {
        Engine::Log::Error("PixelWorldSimulator: world size " + std::to_string(w) + " x " + std::to_string(h) +
                           " is not usable");
        return;
    }
    if (!pixelFactory.IsValid()) {
        Engine::Log::Error("PixelWorldSimulator: BuildSimulation before SetUp");
        return;
    }
    width = w;
    height = h;
    const int count = w * h;
    pixelBuffer.assign(static_cast<size_t>(count), Pixel{});
    _mark = 0;
    Engine::Log::Info("Pixel Length: " + std::to_string(count));
    RunPerCell(Jobs(), count, GenerateEmptyMap{pixelBuffer.data(), width});

    // These lists hold every column and every row in order. The whole-grid job uses both, and a
    // band job uses one for the axis its band doesn't divide.
    _fullColumnX.resize(static_cast<size_t>(w));
    _fullColumnY.resize(static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) _fullColumnX[static_cast<size_t>(i)] = i;
    for (int i = 0; i < h; ++i) _fullColumnY[static_cast<size_t>(i)] = i;

    _columnsX = PixelWorldUtil::DivideToColumnsByStep(w, Step);
    _columnsY = PixelWorldUtil::DivideToColumnsByStep(h, Step);
    // The gap is twice the reach because two jobs of one wave may each reach into it from their
    // own side.
    _wavesX = BandWavePlan::Build(_columnsX, 2 * BandReach);
    _wavesY = BandWavePlan::Build(_columnsY, 2 * BandReach);
    // Both layouts are prepared for both directions, so a step can pick by gravity and by the
    // materials it meets without dividing the grid again.
    _narrowX = PixelWorldUtil::DivideToColumnsByStep(w, NarrowStep);
    _narrowY = PixelWorldUtil::DivideToColumnsByStep(h, NarrowStep);
    _narrowWavesX = BandWavePlan::Build(_narrowX, 2 * NearReach);
    _narrowWavesY = BandWavePlan::Build(_narrowY, 2 * NearReach);
    Engine::Log::Info("World Column X Count " + std::to_string(_columnsX.size()));
    Engine::Log::Info("World Column Y Count " + std::to_string(_columnsY.size()));

    _textArr.assign(static_cast<size_t>(count), Color32{});
    _heatGlowTextArr.assign(static_cast<size_t>(count), Color32{});
    _xOffset = 0;
    _frameCount = 0;
    _isBuilt = true;
}

// The job only borrows the index lists, tables, cells and sound slots. None of them may be resized
// or freed before it has run.
PixelWorldSimulationJob PixelWorldSimulator::MakeJob(std::span<const int> xs, std::span<const int> ys, int jobIndex,
                                                     int streamPass, uint32_t seed,
                                                     std::span<SoundCheckContainer> sounds, float time) const {
    PixelWorldSimulationJob job;
    job.RandomSeed = seed;
    job.pixelFactory = pixelFactory;
    job.tables = &_tables;
    job.YMin = 0;
    // YMin and YMax are positions in the list of rows, not rows of the grid. A job over columns
    // gets the full list, so 0 and height cover it; sideways gravity walks by columns and doesn't
    // use them.
    job.YMax = height;
    job.BufferWidth = width;
    job.BufferHeight = height;
    job.xIndexes = xs;
    job.yIndexes = ys;
    job.DebugPixel = {_debugPixelX, _debugPixelY};
    job.angleShift = _angleIndex;
    job.Buffer = const_cast<Pixel*>(pixelBuffer.data());
    job.SoundCheckContainerBuffer = sounds.data();
    job.JobIndex = jobIndex;
    job.StreamPass = streamPass;
    job.Time = time;
    // This must follow the copy of the factory, because it also sets the mark on the job's own
    // factory. Assigning the factory later would lose it, and cells made during the step would
    // carry the wrong flag.
    job.SetDoneMark(_mark);
    return job;
}

// Without a clock, time is the number of finished steps at 60 a second: 90 steps give 1.5. The
// count moves on only at the end of Tick, so the value stays the same throughout a step.
float PixelWorldSimulator::CurrentTime() const {
    return _clock ? _clock() : static_cast<float>(_frameCount) / 60.0f;
}

// Spreads one drawn value over the 32-bit range: 0.5 gives 2147483648. Zero, negative values and
// NaN give 0, and 1.0 gives the largest seed, since converting an out-of-range double would be
// undefined.
uint32_t PixelWorldSimulator::GetRandomSeed() {
    const double v = static_cast<double>(_random->Value()) * 4294967296.0;
    if (!(v > 0.0)) return 0;
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

std::vector<int>& PixelWorldSimulator::CalculateIndexWithOffset(std::vector<int>& columns, int offset,
                                                                 int dimensionWidth) {
    if (dimensionWidth <= 0) return columns;
    // The second remainder brings negative sums back into range. With a width of 256, 254 moved by
    // 3 becomes 1, and 0 moved by -1 becomes 255. The list is changed in place, so offsets add up
    // from step to step.
    for (int& v : columns) v = static_cast<int>(((static_cast<int64_t>(v) + offset) % dimensionWidth + dimensionWidth) % dimensionWidth);
    return columns;
}

// Runs the whole-grid pass outside Tick. With plain flags in force, the job steps the cells whose
// flag is 1. It reports sounds in slot 0, so the buffer needs at least one element.
void PixelWorldSimulator::HandleSingleFirstStreamJob(std::span<SoundCheckContainer> soundCheckContainerBuffer) {
    FillInFlags();
    _coloursCurrent = false;
    RunWholeGridJob(soundCheckContainerBuffer, true);
}

void PixelWorldSimulator::RunWholeGridJob(std::span<SoundCheckContainer> sounds, bool hasWork) {
    // The seed is drawn even when the job is left out, so the band seeds that follow are the same
    // draws of the generator either way.
    const uint32_t seed = GetRandomSeed();
    _lastStep.wholeGridSeed = seed;
    _lastStep.wholeGridRan = hasWork;
    // With no cell of the pass the job would only walk and shuffle: it writes nothing, and
    // its generator is its own, so leaving it out changes no cell.
    if (hasWork) MakeJob(_fullColumnX, _fullColumnY, 0, 0, seed, sounds, CurrentTime()).Execute();
}

// Looks for a waiting cell with a long-reaching behaviour in the band or its margin. The margin
// counts because such a cell may move into the band before its turn comes. An empty note table or
// a buffer shorter than the grid gives false.
bool PixelWorldSimulator::BandHasLongReach(std::span<const Pixel> pixelBuffer, int width, int height,
                                           std::span<const int> band, bool rowBands, std::span<const uint8_t> table,
                                           uint8_t mark) {
    const int materials = static_cast<int>(table.size());
    if (materials == 0 || pixelBuffer.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    const int along = rowBands ? height : width;
    const int across = rowBands ? width : height;
    // The band and every position a job over it may touch; the grid does not wrap, so the
    // margin stops at the edges even where the band itself wraps.
    std::vector<uint8_t> touched(static_cast<size_t>(along), 0);
    // With a reach of 5 and 256 columns, a wrapped band of 254, 255, 0 and 1 touches 249 to 255
    // and 0 to 6. Marking positions first means overlapping margins are scanned once.
    for (int v : band)
        for (int p = std::max(0, v - BandReach); p <= std::min(along - 1, v + BandReach); ++p) touched[static_cast<size_t>(p)] = 1;
    for (int p = 0; p < along; ++p) {
        if (touched[static_cast<size_t>(p)] == 0) continue;
        for (int q = 0; q < across; ++q) {
            const Pixel& c = rowBands ? pixelBuffer[static_cast<size_t>(q + p * width)]
                                      : pixelBuffer[static_cast<size_t>(p + q * width)];
            // This has to agree with the job's own Waiting test, or the check would look at other
            // cells than the job runs.
            const bool waiting = mark != 0 ? c.requireSimulation != mark : c.requireSimulation == 1;
            if (c.hasValue == 0 || c.isBorder == 1 || !waiting) continue;
            if ((table[static_cast<size_t>(std::clamp(c.materialId, 0, materials - 1))] & NoteLongReach) != 0) return true;
        }
    }
    return false;
}

// The order of draws is fixed: the offset, the whole-grid seed, then one seed per band. Changing
// it changes the outcome of a step for the same generator.
void PixelWorldSimulator::Tick() {
    if (!_isBuilt) return;
    _coloursCurrent = false;
    _xOffset = _random->Range(0, 4);
    // At angles 2 and 6 down points along x. Bands are then made of rows, so that they still run
    // in the direction of the fall.
    const bool rowBands = _angleIndex == 2 || _angleIndex == 6;
    std::vector<std::vector<int>>& wideBands = rowBands ? _columnsY : _columnsX;
    std::vector<std::vector<int>>& narrowBands = rowBands ? _narrowY : _narrowX;
    const int dimension = rowBands ? height : width;
    _stepped = !_stepped;
    _lastStep.xOffset = _xOffset;
    _lastStep.rowBands = rowBands;
    _lastStep.jobs.clear();

    std::atomic<uint8_t> found{0};
    const std::vector<uint8_t>& notes = rowBands ? _notesRows : _notesColumns;
    // A fresh mark makes every cell wait without writing it: only a flag still holding this
    // mark from its last round is set to 1 here.
    _lastMark = NextStepMark(_lastMark);
    // The mark has to be set before the reset pass and before MakeJob, since both take a copy of
    // it.
    _mark = _lastMark;
    RunResetPass(Jobs(), width * height,
                 ResetPixelJob{pixelBuffer.data(), notes.data(), static_cast<int>(notes.size()), &found, _mark});
    const uint8_t noted = found.load(std::memory_order_relaxed);

    // Every waiting cell was noted above, and a cell made during the step waits for the
    // next one, so no behaviour of this step reaches further than the notes say.
    const bool narrow = (noted & NoteFar) == 0;
    std::vector<std::vector<int>>& bands = narrow ? narrowBands : wideBands;
    // A plan refers to bands by their place in the list, so it must belong to the same layout and
    // direction as the bands chosen above.
    const BandWavePlan& plan = narrow ? (rowBands ? _narrowWavesY : _narrowWavesX) : (rowBands ? _wavesY : _wavesX);
    const int n = static_cast<int>(bands.size());
    // Each band has a slot of its own, so jobs running together never write to the same one. The
    // whole-grid job shares slot 0 with band 0, but it has ended before the bands start.
    _sounds.assign(static_cast<size_t>(n), SoundCheckContainer{});
    _lastStep.narrowBands = narrow;

    // This runs alone and before any band, because its cells may act anywhere in the grid. The
    // cells it has stepped carry the mark, so the bands don't step them again.
    RunWholeGridJob(_sounds, (noted & NoteWholeGrid) != 0);

    // Both layouts drift together, whichever one runs.
    for (auto& band : wideBands) CalculateIndexWithOffset(band, _xOffset, dimension);
    // All positions turn by the same offset, so the distances around the cycle stay as they were
    // and the wave plans built with the world still hold.
    for (auto& band : narrowBands) CalculateIndexWithOffset(band, _xOffset, dimension);
    // Seeds in the order of the two alternating waves (odd bands, then even ones), whatever
    // order the jobs then run in.
    _bandSeeds.assign(static_cast<size_t>(n), 0);
    // With four bands the seeds go to bands 1 and 3 first, then to 0 and 2.
    for (int parity = 0; parity < 2; ++parity) {
        for (int i = 1; i <= n; ++i) {
            if ((i % 2 == 0) != (parity == 0)) continue;
            _bandSeeds[static_cast<size_t>(i - 1)] = GetRandomSeed();
        }
    }

    // The scan of each band is worth its cost only if the reset pass met a long-reaching cell.
    // Such materials also carry NoteFar, so the narrow layout never needs it.
    const bool checkReach = !narrow && (noted & NoteLongReach) != 0;
    // The clock is read once, so all bands of the step see the same time.
    const float time = CurrentTime();
    std::vector<PixelWorldSimulationJob> jobs(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        const std::vector<int>& band = bands[static_cast<size_t>(b)];
        std::span<const int> xs = rowBands ? std::span<const int>(_fullColumnX) : std::span<const int>(band);
        std::span<const int> ys = rowBands ? std::span<const int>(band) : std::span<const int>(_fullColumnY);
        jobs[static_cast<size_t>(b)] = MakeJob(xs, ys, b, 1, _bandSeeds[static_cast<size_t>(b)], _sounds, time);
    }
    const LongReachCheck check{pixelBuffer, width, height, &bands, rowBands, notes, _mark};
    // Homes are taken from the bands' positions after the drift, so they are worked out anew in
    // each step.
    _bandHomes.resize(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b)
        _bandHomes[static_cast<size_t>(b)] = BandHome(bands[static_cast<size_t>(b)], dimension, Jobs().Workers());
    for (size_t w = 0; w < plan.waves.size(); ++w)
        RunBandWave(Jobs(), _mainThread, plan.waves[w], static_cast<int>(w), jobs, _bandSeeds, checkReach ? &check : nullptr,
                    _lastStep, _bandHomes);

    _frameCount += 1;
    CheckForSound(_sounds);
}

// Runs one wave in two parts: first the bands that stay within reach, together or in turn, then
// those held back, one at a time. With members 0, 2 and 4 and a bolt in band 2, bands 0 and 4 run
// first and band 2 follows alone. It returns only after both, so the next wave meets finished
// neighbours.
void PixelWorldSimulator::RunBandWave(Engine::Jobs::JobSystem& jobSystem, bool oneByOne, const std::vector<int>& members,
                                      int waveIndex, std::vector<PixelWorldSimulationJob>& bandJobs,
                                      const std::vector<uint32_t>& seeds, const LongReachCheck* check, StepReport& report,
                                      std::span<const int> homes) {
    // Bytes rather than a vector of bool: jobs set their entries at the same time, and packed bits
    // would share memory.
    std::vector<uint8_t> heldBack(members.size(), 0);
    std::vector<int> home(members.size(), 0);
    for (size_t k = 0; k < members.size(); ++k)
        if (static_cast<size_t>(members[k]) < homes.size()) home[k] = homes[static_cast<size_t>(members[k])];
    // The index is a place in members, not a band number.
    auto run = [&](int index) {
        const size_t k = static_cast<size_t>(index);
        const int b = members[k];
        // Each check reads only cells its own job may touch, which no job running beside it
        // touches.
        if (check && BandHasLongReach(check->buffer, check->width, check->height, (*check->bands)[static_cast<size_t>(b)],
                                      check->rowBands, check->notes, check->mark)) {
            heldBack[k] = 1;
            return;
        }
        bandJobs[static_cast<size_t>(b)].Execute();
    };
    if (oneByOne) {
        // Held-back bands wait for the second part here too, so running in turn keeps the same
        // order between the two parts.
        for (size_t k = 0; k < members.size(); ++k) run(static_cast<int>(k));
    } else {
        jobSystem.RunHomed(home, run);
    }
    // The report is filled only after the parallel part, from the calling thread, because its list
    // isn't guarded against several writers.
    for (size_t k = 0; k < members.size(); ++k)
        if (heldBack[k] == 0) report.jobs.push_back({members[k], waveIndex, seeds[static_cast<size_t>(members[k])], false});
    for (size_t k = 0; k < members.size(); ++k) {
        if (heldBack[k] == 0) continue;
        bandJobs[static_cast<size_t>(members[k])].Execute();
        report.jobs.push_back({members[k], waveIndex, seeds[static_cast<size_t>(members[k])], true});
    }
}

// Slots aren't merged: if three bands each report an explosion, PlayExplosion is called three
// times. Without a player nothing happens.
void PixelWorldSimulator::CheckForSound(std::span<const SoundCheckContainer> checkBuffer) {
    if (_audioManager == nullptr) return;
    ISimulationSoundPlayer& a = *_audioManager;
    for (const SoundCheckContainer& s : checkBuffer) {
        if (s.hasExplosion == 1) a.PlayExplosion();
        if (s.hasLightning == 1) a.PlayLightning();
        if (s.hasRocket == 1) a.PlayRocket();
        if (s.hasBlaster == 1) a.PlayBlaster();
        if (s.hasFirework == 1) a.PlayFirework();
        if (s.hasTsunami == 1) a.PlayTsunami();
        if (s.hasTornado == 1) a.PlayTornado();
        if (s.hasBomb == 1) a.PlayBomb();
        if (s.hasC4 == 1) a.PlayC4();
        if (s.hasColdBomb == 1) a.PlayColdBomb();
        if (s.hasDirtyBomb == 1) a.PlayDirtyBomb();
    }
}

// Skips the work while the colours still match the cells, so code that writes cells must clear
// _coloursCurrent or its change won't show. The version goes up only when the arrays were really
// filled again.
void PixelWorldSimulator::UpdateTexture() {
    if (!_isBuilt || _coloursCurrent) return;
    const int count = width * height;
    if (_isThermalView)
        RunPerCell(Jobs(), count,
                   WriteThermalColorJob{pixelBuffer.data(), _textArr.data(), _heatGlowTextArr.data(), pixelFactory});
    else
        RunPerCell(Jobs(), count,
                   WriteColorJob{pixelBuffer.data(), _textArr.data(), _heatGlowTextArr.data(), pixelFactory, false,
                                 _glowLimits.data()});
    _textureVersion += 1;
    _coloursCurrent = true;
}

void PixelWorldSimulator::ClearAll() {
    if (!_isBuilt) return;
    _coloursCurrent = false;
    // The marks needn't be turned into flags first, because the pass goes over the whole grid
    // anyway.
    _mark = 0;
    RunPerCell(Jobs(), width * height, ClearAllJob{pixelBuffer.data(), width});
}

// Centres the picture and turns its texels into wood. The grid is cleared before the picture is
// checked, so a refused picture leaves an empty world.
void PixelWorldSimulator::LoadTextureData(const RgbaImage& texture, SimRandom& rnd) {
    ClearAll();
    if (!_isBuilt) return;
    if (texture.width < 0 || texture.height < 0 ||
        texture.pixels.size() < static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height)) {
        Engine::Log::Error("PixelWorldSimulator: picture of " + std::to_string(texture.width) + " x " +
                           std::to_string(texture.height) + " holds " + std::to_string(texture.pixels.size()) +
                           " texels");
        return;
    }
    // A picture 100 wide in a world of 256 gets offset 78 and fills columns 78 to 177. One 300
    // wide gets -22, so the loops start at column 0 with texel 22 and the overhang on both sides
    // is cut off.
    const int offX = (width - texture.width) / 2;
    const int offY = (height - texture.height) / 2;
    const int xEnd = std::min(width, texture.width + offX);
    const int yEnd = std::min(height, texture.height + offY);
    for (int x = std::max(offX, 0); x < xEnd; ++x) {
        for (int y = std::max(offY, 0); y < yEnd; ++y) {
            const Color32 t = texture.pixels[static_cast<size_t>((x - offX) + (y - offY) * texture.width)];
            Pixel cell = PixelFactory::CreateEmpty(x, y);
            // Texels with alpha below 50 leave an empty cell. The others take the texel's colour
            // in place of the one the factory gave.
            if (t.a >= 50) {
                cell = pixelFactory.CreatePixel(x, y, PixelMaterialId::Wood, rnd);
                cell.SetColor(t);
            }
            pixelBuffer[static_cast<size_t>(ToFlat(x, y))] = cell;
        }
    }
}

// Returns the number of path points handled, not of cells: a spout point counts once although it
// may fill up to 49 cells. Points outside the grid, and occupied ones that may not be replaced,
// are skipped.
int PixelWorldSimulator::CreatePixelLine(int2 startPixel, int2 endPixel, int materialId, int spawnId, SimRandom& rnd,
                                         bool isReplacer) {
    if (!_isBuilt) return 0;
    FillInFlags();
    _coloursCurrent = false;
    const std::vector<int2> path = LineUtility::GetPath(startPixel, endPixel);
    if (path.empty()) return 0;
    int written = 0;
    for (const int2 p : path) {
        if (!InBounds(p.x, p.y)) continue;
        const Pixel current = pixelBuffer[static_cast<size_t>(ToFlat(p.x, p.y))];
        // The cell is read afresh for each point, so it shows what earlier points wrote. After a
        // spout block around x = 0, the next points 1 to 3 are already spout and are skipped; the
        // next block forms at x = 4.
        if (!(current.IsEmpty() || (isReplacer && current.materialId != materialId))) continue;

        if (materialId == Id(PixelMaterialId::Spout)) {
            // Ids 0 and 1, and ids that the table lacks, fall back to sand, so the material lookup
            // below always gets an id the table was asked about.
            int e = (spawnId == 0 || spawnId == 1) ? Id(PixelMaterialId::Sand) : spawnId;
            if (!pixelFactory.HasMaterial(e)) {
                Engine::Log::Error("CreatePixelLine: spout material " + std::to_string(e) + " is not in the table");
                e = Id(PixelMaterialId::Sand);
            }
            const auto& colors = pixelFactory.Material(e).colors;
            const Color32 base = colors.empty() ? Color32{255, 255, 255, 255} : colors.front();
            // The inside of the block is darkened to 80 per cent with alpha kept: a channel of 200
            // becomes 160.
            const Color32 inner{static_cast<uint8_t>(base.r * 0.8), static_cast<uint8_t>(base.g * 0.8),
                                static_cast<uint8_t>(base.b * 0.8), base.a};
            for (int dx = -3; dx <= 3; ++dx) {
                for (int dy = -3; dy <= 3; ++dy) {
                    const int qx = p.x + dx, qy = p.y + dy;
                    // The block fills only empty cells, even in replacing mode, so it never
                    // overwrites what stands around the point.
                    if (!InBounds(qx, qy) || !pixelBuffer[static_cast<size_t>(ToFlat(qx, qy))].IsEmpty()) continue;
                    Pixel s = pixelFactory.CreatePixel(qx, qy, PixelMaterialId::Spout, rnd);
                    s.spoutElement = static_cast<int16_t>(e);
                    s.requireSimulation = 1;
                    // The outermost 24 of the 49 cells keep the full colour and frame the darker
                    // 25 inside.
                    const bool ring = dx == -3 || dx == 3 || dy == -3 || dy == 3;
                    s.SetColor(ring ? base : inner);
                    pixelBuffer[static_cast<size_t>(ToFlat(qx, qy))] = s;
                }
            }
            ++written;
            continue;
        }

        Pixel cell = pixelFactory.CreatePixel(p.x, p.y, materialId, rnd);
        // A human takes two cells: the body below if that cell is empty, otherwise the head above.
        // With neither free, the point itself becomes an empty cell. Below and above are meant in
        // grid rows, whatever the gravity.
        if (materialId == Id(PixelMaterialId::Human)) {
            const Pixel human = cell;
            auto emptyAt = [&](int x, int y) { return InBounds(x, y) && pixelBuffer[static_cast<size_t>(ToFlat(x, y))].IsEmpty(); };
            auto place = [&](int x, int y, PixelMaterialId other, PixelMaterialId own) {
                Pixel part = pixelFactory.CreatePixel(x, y, other, rnd);
                part.SetColor(human.GetColor());
                pixelBuffer[static_cast<size_t>(ToFlat(x, y))] = part;
                // Only the partner is written here; this half goes through the common write at the
                // end of the loop. Its temperature is the mean of both records, so 37 and 20 give
                // 28.5.
                cell = pixelFactory.CreatePixel(p.x, p.y, own, rnd);
                cell.temperature = (human.temperature + cell.temperature) * 0.5f;
            };
            if (emptyAt(p.x, p.y - 1))
                place(p.x, p.y - 1, PixelMaterialId::Body, PixelMaterialId::Head);
            else if (emptyAt(p.x, p.y + 1))
                place(p.x, p.y + 1, PixelMaterialId::Head, PixelMaterialId::Body);
            else
                cell = PixelFactory::CreateEmpty(p.x, p.y);
        }
        // Plain flags are in force after FillInFlags, so 1 means waiting.
        cell.requireSimulation = 1;
        pixelBuffer[static_cast<size_t>(ToFlat(p.x, p.y))] = cell;
        ++written;
    }
    return written;
}

// Empties every cell of the path inside the grid, whatever its material; the last two arguments
// are not used.
void PixelWorldSimulator::DeletePixelLine(int2 startPixel, int2 endPixel, int, SimRandom&) {
    if (!_isBuilt) return;
    FillInFlags();
    _coloursCurrent = false;
    for (const int2 p : LineUtility::GetPath(startPixel, endPixel))
        if (InBounds(p.x, p.y)) pixelBuffer[static_cast<size_t>(ToFlat(p.x, p.y))] = PixelFactory::CreateEmpty(p.x, p.y);
}

// Hands out a copy with its flag translated to plain form, which spares a pass over the whole grid
// for one read. Positions outside give the border cell.
Pixel PixelWorldSimulator::GetPixel(int x, int y) const {
    if (!InBounds(x, y)) return BorderPixel(x, y);
    Pixel p = pixelBuffer[static_cast<size_t>(ToFlat(x, y))];
    p.requireSimulation = FlagOf(p);
    return p;
}

// The record's own x and y decide where it goes, and one outside the grid is dropped.
void PixelWorldSimulator::UpdatePixel(const Pixel& pixel) {
    FillInFlags();
    _coloursCurrent = false;
    if (InBounds(pixel.x, pixel.y)) pixelBuffer[static_cast<size_t>(ToFlat(pixel.x, pixel.y))] = pixel;
}

// Replaces the caller's record as well as the cell at its position, so both agree afterwards.
void PixelWorldSimulator::ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, SimRandom& rnd) {
    FillInFlags();
    const float t = pixel.temperature;
    pixel = pixelFactory.CreatePixel(pixel.x, pixel.y, newMaterialId, rnd);
    // The old temperature was saved before the record was replaced. With 100 before and 20 for the
    // new material the cell starts at 60. A cell turned empty keeps the temperature it was created
    // with.
    if (retainTemp && pixel.hasValue != 0) pixel.temperature = (t + pixel.temperature) * 0.5f;
    UpdatePixel(pixel);
}

}  // namespace Tessark::Simulator
