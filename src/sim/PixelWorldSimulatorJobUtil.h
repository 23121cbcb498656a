#pragma once
// The small per-cell jobs of the step scheduler: clearing the world, marking every cell as
// waiting for its step, and setting every temperature to the normal 20 degrees. Each job
// is a plain record run over all cells in slices; every index writes only its cell.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"

namespace Tessark::Simulator {

// Runs job.Execute(i) for every i in [0, count) on the job system's workers, in four
// contiguous slices per worker (a few to take over from a worker that falls behind); each
// slice is a plain inlined loop.
template <typename Job>
void RunPerCell(Engine::Jobs::JobSystem& jobs, int count, const Job& job) {
    const int parts = jobs.Workers() == 1 ? 1 : 4 * jobs.Workers();
    auto slice = [&job, count, parts](int part) {
        const int64_t n = count;
        const int end = static_cast<int>(n * (part + 1) / parts);
        for (int i = static_cast<int>(n * part / parts); i < end; ++i) job.Execute(i);
    };
    if (parts == 1) return slice(0);
    std::vector<int> home(static_cast<size_t>(parts));
    for (size_t i = 0; i < home.size(); ++i) home[i] = static_cast<int>(i / 4);
    jobs.RunHomed(home, slice);
}

namespace PixelWorldSimulatorJobUtil {

// Every cell becomes the empty cell at its position.
struct ClearAllJob {
    Pixel* Buffer = nullptr;
    int width = 1;
    void Execute(int index) const { Buffer[index] = PixelFactory::CreateEmpty(index % width, index / width); }
};

// The same, used when a world is first built.
struct GenerateEmptyMap {
    Pixel* Buffer = nullptr;
    int BufferWidth = 1;
    void Execute(int index) const {
        Buffer[index] = PixelFactory::CreateEmpty(index % BufferWidth, index / BufferWidth);
    }
};

// What the reset pass notes about the occupied cells it marks, per material id.
enum ResetNote : uint8_t {
    // A behaviour that may reach past its band.
    NoteLongReach = 1,
    // A material of the whole-grid pass.
    NoteWholeGrid = 2,
    // A band-pass behaviour that may reach past NearReach, the narrow bands' margin.
    NoteFar = 4,
};

// Marks every cell as waiting for its turn. When `notes` is given (ResetNote bits per
// material id, `materialCount` entries), it also ORs together the notes of every occupied
// cell into `found`, so the scheduler knows which passes have work. With a `mark` (the
// step's done mark, see PixelWorldSimulationJob::DoneMark) every flag but the mark already
// means waiting, and only a flag that holds the mark from an earlier round is set to 1.
struct ResetPixelJob {
    Pixel* Buffer = nullptr;
    const uint8_t* notes = nullptr;
    int materialCount = 0;
    std::atomic<uint8_t>* found = nullptr;
    uint8_t mark = 0;

    void Execute(int index) const { ExecuteRange(index, index + 1); }
    // The cells [begin, end), the notes gathered locally and published once.
    void ExecuteRange(int begin, int end) const {
        uint8_t seen = 0;
        const int last = materialCount - 1;
        for (Pixel* p = Buffer + begin; p != Buffer + end; ++p) {
            if (mark == 0) p->requireSimulation = 1;
            else if (p->requireSimulation == mark) p->requireSimulation = 1;
            if (notes != nullptr && p->hasValue != 0) seen |= notes[p->materialId < 0 ? 0 : (p->materialId > last ? last : p->materialId)];
        }
        if (seen != 0 && (found->load(std::memory_order_relaxed) & seen) != seen) found->fetch_or(seen, std::memory_order_relaxed);
    }
};

// The done mark of the step after one stepped with `last`: 2 to 255 in turn, since 0 means
// "no mark" and 1 is the plain waiting flag.
inline uint8_t NextStepMark(uint8_t last) { return last >= 255 || last < 2 ? 2 : static_cast<uint8_t>(last + 1); }

// Runs job.ExecuteRange over [0, count) in contiguous slices, `perWorker` on each worker in
// turn so that a worker done early can help; one worker runs it whole.
template <typename Job>
void RunSlices(Engine::Jobs::JobSystem& jobs, int count, int perWorker, const Job& job) {
    const int parts = jobs.Workers() == 1 ? 1 : perWorker * jobs.Workers();
    if (parts == 1) {
        job.ExecuteRange(0, count);
        return;
    }
    std::vector<int> home(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i) home[static_cast<size_t>(i)] = i / perWorker;
    jobs.RunHomed(home, [&job, count, parts](int i) {
        const int64_t n = count;
        job.ExecuteRange(static_cast<int>(n * i / parts), static_cast<int>(n * (i + 1) / parts));
    });
}

// The pass over every cell, two slices per worker: a pass over whole rows keeps the
// hardware's fetching ahead busy, where slices of columns read only a short stretch of each row.
inline void RunResetPass(Engine::Jobs::JobSystem& jobs, int count, const ResetPixelJob& job) {
    RunSlices(jobs, count, 2, job);
}

// The worker of RunHomed that runs a band job: the one whose slice of the grid holds the
// band's middle position. `dimension` is the length the bands divide.
inline int BandHome(std::span<const int> band, int dimension, int workers) {
    if (band.empty() || dimension <= 0) return 0;
    const int middle = band[band.size() / 2];
    return static_cast<int>(static_cast<int64_t>(middle) * workers / dimension);
}

// Between steps: the flags of a world stepped with `mark` as they read without marks, 0 for
// the cells that had their turn or were made in the step, 1 for every other.
struct FillInFlagsJob {
    Pixel* Buffer = nullptr;
    uint8_t mark = 0;
    void ExecuteRange(int begin, int end) const {
        for (Pixel* p = Buffer + begin; p != Buffer + end; ++p) {
            const uint8_t flag = p->requireSimulation == mark ? 0 : 1;
            if (p->requireSimulation != flag) p->requireSimulation = flag;
        }
    }
};

inline void RunFillInFlags(Engine::Jobs::JobSystem& jobs, int count, const FillInFlagsJob& job) {
    constexpr int batch = 4096;
    const int batches = (count + batch - 1) / batch;
    jobs.ParallelFor(batches, 1, [&job, count](int b) { job.ExecuteRange(b * batch, std::min(count, (b + 1) * batch)); });
}

// Every cell's temperature becomes 20 degrees.
struct SetPixelToNormalTempJob {
    Pixel* Buffer = nullptr;
    void Execute(int index) const { Buffer[index].temperature = 20.0f; }
};

}  // namespace PixelWorldSimulatorJobUtil
}  // namespace Tessark::Simulator
