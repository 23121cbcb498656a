#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace Tessark::Engine::Jobs {

struct JobSystem::Impl {
    explicit Impl(int threads) : arena(threads) {}
    tbb::task_arena arena;
};

// The threads of RunHomed: Workers() - 1 of them beside the caller, started on first use.
// A call publishes its jobs with a new epoch; the workers spin on the epoch for a while after
// each call and then sleep on it. Every job has a claim flag, so each runs exactly once
// whoever takes it. A call closes only when no worker is still looking at its lists.
struct JobSystem::Team {
    explicit Team(int workers) : workers(workers) {
        for (int w = 1; w < workers; ++w) threads.emplace_back([this, w] { Loop(w); });
    }
    ~Team() {
        stop.store(true, std::memory_order_seq_cst);
        epoch.fetch_add(1, std::memory_order_seq_cst);
        epoch.notify_all();
        for (auto& t : threads) t.join();
    }

    void Run(std::span<const int> home, const std::function<void(int)>& job);
    void Loop(int w);
    void Work(int w);

    // How long a worker spins for the next call before it sleeps.
    static constexpr std::chrono::microseconds kSpin{100};

    const int workers;
    std::vector<std::thread> threads;
    std::mutex calls;
    alignas(64) std::atomic<uint32_t> epoch{0};
    std::atomic<int> sleepers{0};
    std::atomic<bool> stop{false};
    alignas(64) std::atomic<bool> open{false};
    std::atomic<int> busy{0};
    alignas(64) std::atomic<int> left{0};
    // The call's jobs, written only while no worker is busy.
    const std::function<void(int)>* body = nullptr;
    std::vector<int> order;  // job indexes grouped by worker, each group in index order
    std::vector<int> first;  // per worker, its group's first entry in order; then the end
    std::vector<int> fill;   // while order is written: each group's next free entry
    std::unique_ptr<std::atomic<uint8_t>[]> claimed;
    size_t claimedSize = 0;
};

namespace {
thread_local const void* t_teamOfThread = nullptr;

// One round of a wait on another thread: a pause, and now and then the core given up, so
// that a waiter on a crowded machine does not hold back the thread it waits for.
inline void CpuRelax(int& round) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if ((++round & 15) == 0) std::this_thread::yield();
}
}  // namespace

JobSystem::JobSystem(int threads) {
    if (threads < 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    _threads = threads;
    if (_threads > 0) _impl = std::make_unique<Impl>(_threads);
}

void JobSystem::Team::Work(int w) {
    auto runFrom = [this](int k) {
        if (claimed[static_cast<size_t>(k)].load(std::memory_order_relaxed) != 0) return;
        if (claimed[static_cast<size_t>(k)].exchange(1, std::memory_order_acq_rel) != 0) return;
        (*body)(order[static_cast<size_t>(k)]);
        left.fetch_sub(1, std::memory_order_acq_rel);
    };
    for (int k = first[static_cast<size_t>(w)]; k < first[static_cast<size_t>(w) + 1]; ++k) runFrom(k);
    for (int v = 1; v < workers; ++v) {
        const int u = (w + v) % workers;
        for (int k = first[static_cast<size_t>(u) + 1] - 1; k >= first[static_cast<size_t>(u)]; --k) runFrom(k);
    }
}

void JobSystem::Team::Loop(int w) {
    t_teamOfThread = this;
    // The epoch the team started with: a call or the stop made before this thread got going
    // is then still seen as new.
    uint32_t seen = 0;
    for (;;) {
        uint32_t now = epoch.load(std::memory_order_acquire);
        if (now == seen) {
            const auto until = std::chrono::steady_clock::now() + kSpin;
            int round = 0;
            for (int i = 0; now == seen; ++i) {
                CpuRelax(round);
                now = epoch.load(std::memory_order_acquire);
                if ((i & 63) == 63 && now == seen && std::chrono::steady_clock::now() > until) {
                    sleepers.fetch_add(1, std::memory_order_seq_cst);
                    epoch.wait(seen, std::memory_order_seq_cst);
                    sleepers.fetch_sub(1, std::memory_order_relaxed);
                    now = epoch.load(std::memory_order_acquire);
                }
            }
        }
        seen = now;
        if (stop.load(std::memory_order_acquire)) return;
        busy.fetch_add(1, std::memory_order_seq_cst);
        if (open.load(std::memory_order_seq_cst)) Work(w);
        busy.fetch_sub(1, std::memory_order_release);
    }
}

void JobSystem::Team::Run(std::span<const int> home, const std::function<void(int)>& job) {
    const int count = static_cast<int>(home.size());
    // No worker is busy between calls: the lists are the caller's to write.
    auto workerOf = [this](int h) { return static_cast<size_t>(((h % workers) + workers) % workers); };
    first.assign(static_cast<size_t>(workers) + 1, 0);
    for (int h : home) first[workerOf(h) + 1] += 1;
    for (int w = 0; w < workers; ++w) first[static_cast<size_t>(w) + 1] += first[static_cast<size_t>(w)];
    order.assign(static_cast<size_t>(count), 0);
    fill.assign(first.begin(), first.end() - 1);
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(fill[workerOf(home[static_cast<size_t>(i)])]++)] = i;
    if (claimedSize < static_cast<size_t>(count)) {
        claimed = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(count));
        claimedSize = static_cast<size_t>(count);
    }
    for (int k = 0; k < count; ++k) claimed[static_cast<size_t>(k)].store(0, std::memory_order_relaxed);
    body = &job;
    left.store(count, std::memory_order_relaxed);
    open.store(true, std::memory_order_seq_cst);
    epoch.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers.load(std::memory_order_seq_cst) > 0) epoch.notify_all();

    Work(0);
    int round = 0;
    while (left.load(std::memory_order_acquire) > 0) CpuRelax(round);
    open.store(false, std::memory_order_seq_cst);
    while (busy.load(std::memory_order_seq_cst) > 0) CpuRelax(round);
}

void JobSystem::RunHomed(std::span<const int> home, const std::function<void(int)>& job) {
    const int count = static_cast<int>(home.size());
    auto inOrder = [&] {
        for (int i = 0; i < count; ++i) job(i);
    };
    if (Workers() == 1 || count <= 1) return inOrder();
    std::call_once(_teamOnce, [this] { _team = std::make_unique<Team>(Workers()); });
    if (t_teamOfThread == _team.get()) return inOrder();
    std::unique_lock lock(_team->calls, std::try_to_lock);
    if (!lock.owns_lock()) return inOrder();
    const void* outer = t_teamOfThread;
    t_teamOfThread = _team.get();
    _team->Run(home, job);
    t_teamOfThread = outer;
}

JobSystem::~JobSystem() = default;

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer cannot see the synchronisation inside the prebuilt oneTBB library and
// reports its task recycling as races; sanitizer builds run the same batches on plain
// threads so that every report is about our own code.
namespace {
void RunOnThreads(int threads, int tasks, const std::function<void(int)>& task) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int t = next.fetch_add(1); t < tasks; t = next.fetch_add(1)) task(t);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < std::min(threads, tasks); ++i) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}
}  // namespace
#endif

void JobSystem::ParallelFor(int count, int batchSize, const std::function<void(int)>& body) {
    if (count <= 0) return;
    if (batchSize < 1) batchSize = 1;
    if (IsSequential()) {
        for (int i = 0; i < count; ++i) body(i);
        return;
    }
#if defined(__SANITIZE_THREAD__)
    const int batches = (count + batchSize - 1) / batchSize;
    RunOnThreads(_threads, batches, [&](int b) {
        const int end = std::min(count, (b + 1) * batchSize);
        for (int i = b * batchSize; i < end; ++i) body(i);
    });
    return;
#endif
    _impl->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(0, count, static_cast<size_t>(batchSize)),
                          [&](const tbb::blocked_range<int>& r) {
                              for (int i = r.begin(); i != r.end(); ++i) body(i);
                          },
                          tbb::simple_partitioner());
    });
}

void JobSystem::RunAll(std::span<const std::function<void()>> jobs) {
    if (IsSequential() || jobs.size() <= 1) {
        for (const auto& j : jobs) j();
        return;
    }
#if defined(__SANITIZE_THREAD__)
    RunOnThreads(_threads, static_cast<int>(jobs.size()), [&](int i) { jobs[static_cast<size_t>(i)](); });
    return;
#endif
    _impl->arena.execute([&] {
        tbb::task_group group;
        for (const auto& j : jobs) group.run([&j] { j(); });
        group.wait();
    });
}

// The launcher's thread sleeps on `state` between jobs: Idle, then Queued once a job is
// handed over until it is done, and Idle again.
struct Launcher::Thread {
    enum State : uint32_t { Idle, Queued, Stop };

    Thread() : thread([this] { Loop(); }) {}
    // Only once its job is done (the launcher waits for it first).
    ~Thread() {
        state.store(Stop, std::memory_order_release);
        state.notify_one();
        thread.join();
    }
    void Loop() {
        for (;;) {
            state.wait(Idle, std::memory_order_acquire);
            if (state.load(std::memory_order_acquire) == Stop) return;
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
            job = nullptr;
            state.store(Idle, std::memory_order_release);
            state.notify_all();
        }
    }
    void Wait() {
        // The job usually ends while its owner is busy elsewhere; a short spin catches the
        // rest of those that end soon after, and a long one sleeps.
        int round = 0;
        for (int i = 0; i < 2000 && state.load(std::memory_order_acquire) != Idle; ++i) CpuRelax(round);
        for (uint32_t now = state.load(std::memory_order_acquire); now != Idle; now = state.load(std::memory_order_acquire))
            state.wait(now, std::memory_order_acquire);
    }

    // Written by the owner only while the state is Idle, read by the thread after Queued.
    std::function<void()> job;
    std::exception_ptr error;
    std::atomic<uint32_t> state{Idle};
    std::thread thread;
};

Launcher::Launcher() = default;

Launcher::~Launcher() {
    try {
        Wait();
    } catch (...) {
        // Nobody is left to take the job's error.
    }
}

void Launcher::Start(const JobSystem& jobs, std::function<void()> job) {
    Wait();
    _pending = true;
    if (jobs.Workers() == 1) {
        _inline = std::move(job);
        return;
    }
    if (!_thread) _thread = std::make_unique<Thread>();
    _thread->job = std::move(job);
    _thread->state.store(Thread::Queued, std::memory_order_release);
    _thread->state.notify_one();
}

void Launcher::Wait() {
    if (!_pending) return;
    _pending = false;
    if (_inline) {
        std::function<void()> job = std::move(_inline);
        _inline = nullptr;
        job();
        return;
    }
    _thread->Wait();
    if (std::exception_ptr error = std::exchange(_thread->error, nullptr)) std::rethrow_exception(error);
}

namespace {
std::mutex g_defaultMutex;
std::unique_ptr<JobSystem> g_default;
int g_defaultThreads = -1;
}  // namespace

JobSystem& JobSystem::Default() {
    std::lock_guard lock(g_defaultMutex);
    if (!g_default) g_default = std::make_unique<JobSystem>(g_defaultThreads);
    return *g_default;
}

void JobSystem::SetDefaultThreadCount(int threads) {
    std::lock_guard lock(g_defaultMutex);
    g_defaultThreads = threads;
    g_default = std::make_unique<JobSystem>(threads);
}

}  // namespace Tessark::Engine::Jobs
