#include "engine/jobs/JobSystem.h"

#include <mutex>
#include <thread>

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

void JobSystem::ParallelFor(int count, int batchSize, const std::function<void(int)>& body) {
    if (count <= 0) return;
    if (batchSize < 1) batchSize = 1;
    if (IsSequential()) {
        for (int i = 0; i < count; ++i) body(i);
        return;
    }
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
