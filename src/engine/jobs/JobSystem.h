#pragma once
// Worker threads for per-cell work: a parallel-for over an index range in batches, a set of
// single jobs run together, and jobs handed to the worker that ran the same part of the data
// last time. All block the caller until every job is done. With a thread count of 0
// everything runs on the calling thread, in order (tests, --threads 0).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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

    // Workers of RunHomed: the calling thread is worker 0. 1 when sequential.
    int Workers() const { return _threads > 1 ? _threads : 1; }
    // job(i) for every i in [0, home.size()), each first offered to worker home[i] (taken
    // modulo Workers()); a worker that has run its own takes what the others have not begun,
    // from the end of their lists. A job that keeps to one part of the data finds it in its
    // worker's cache when the same part goes to the same worker step after step. The workers
    // wait awake for a moment after a call, so calls in quick succession start at once. Runs
    // in index order on the caller when sequential, when called from inside a job, or while
    // another thread's call is running.
    void RunHomed(std::span<const int> home, const std::function<void(int)>& job);

    // The program-wide instance (created on first use with every hardware thread).
    static JobSystem& Default();
    static void SetDefaultThreadCount(int threads);

private:
    struct Impl;
    struct Team;
    int _threads;
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<Team> _team;
    std::once_flag _teamOnce;
};

}  // namespace Tessark::Engine::Jobs
