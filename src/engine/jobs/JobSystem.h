#pragma once
// Worker threads for per-cell work: a parallel-for over an index range in batches, and a
// set of single jobs run together. Both block the caller until every job is done. With a
// thread count of 0 everything runs on the calling thread, in order (tests, --threads 0).
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace Tessark::Engine::Jobs {

inline constexpr int DefaultBatchSize = 64;

class JobSystem {
public:
    // threads < 0: one per hardware thread; 0: sequential on the caller's thread.
    explicit JobSystem(int threads = -1);
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    bool IsSequential() const { return _threads == 0; }
    int ThreadCount() const { return _threads; }

    // body(i) for every i in [0, count), in batches of batchSize indexes.
    void ParallelFor(int count, int batchSize, const std::function<void(int)>& body);
    // Runs every job, concurrently unless sequential, and waits for all of them.
    void RunAll(std::span<const std::function<void()>> jobs);

    // The program-wide instance (created on first use with every hardware thread).
    static JobSystem& Default();
    static void SetDefaultThreadCount(int threads);

private:
    struct Impl;
    int _threads;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Tessark::Engine::Jobs
