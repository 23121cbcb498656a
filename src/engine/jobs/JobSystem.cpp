#include "engine/jobs/JobSystem.h"

#include <atomic>
#include <mutex>
#include <thread>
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

JobSystem::JobSystem(int threads) {
    if (threads < 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    _threads = threads;
    if (_threads > 0) _impl = std::make_unique<Impl>(_threads);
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
