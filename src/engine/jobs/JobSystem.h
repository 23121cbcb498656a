#pragma once
// Worker threads for per-cell work: a parallel-for over an index range in batches, a set of
// single jobs run together, and jobs handed to the worker that ran the same part of the data
// last time. All block the caller until every job is done. With a thread count of 0
// everything runs on the calling thread, in order (tests, --threads 0). A Launcher runs one
// job beside its caller, to be waited for later.
#include <atomic>
#include <cstddef>
#include <exception>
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

// One job at a time started by its owner and waited for later, so that the owner goes on
// meanwhile: the job runs on the launcher's own thread (started on first use), from where its
// calls to the job system use the workers as the owner's own calls would. With a job system
// of one worker it runs on the owner's thread, in the next Wait: no thread is added.
class Launcher {
public:
    Launcher();
    // Waits for the job and stops the thread.
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Starts job() and returns; a job started before is waited for first.
    void Start(const JobSystem& jobs, std::function<void()> job);
    // Returns once the started job has run (at once when none is pending) and rethrows what
    // it threw.
    void Wait();
    // A job was started and not yet waited for.
    bool Pending() const { return _pending; }

private:
    struct Thread;
    std::unique_ptr<Thread> _thread;
    std::function<void()> _inline;
    bool _pending = false;
};

}  // namespace Tessark::Engine::Jobs
