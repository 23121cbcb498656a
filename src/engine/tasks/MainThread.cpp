#include "engine/tasks/MainThread.h"

#include <atomic>
#include <chrono>
#include <string>

#include <tbb/task_group.h>

#include "engine/Log.h"

namespace Tessark::Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_mainThread = std::this_thread::get_id();

// The group is waited for before it is destroyed at exit: a task group destroyed with
// jobs still running aborts the program.
struct PoolGroup {
    tbb::task_group group;
    ~PoolGroup() { group.wait(); }
};

tbb::task_group& Pool() {
    static PoolGroup pool;
    return pool.group;
}

std::atomic<int> g_poolJobs{0};
std::atomic<bool> g_cancelResults{false};
}  // namespace

void MainThread::Post(std::function<void()> action) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(action));
}

int MainThread::Drain() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(g_mutex);
        actions.swap(g_queue);
    }
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error(std::string("Posted action failed: ") + e.what());
        } catch (...) {
            Log::Error("Posted action failed with an unknown exception");
        }
    }
    return static_cast<int>(actions.size());
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }
void MainThread::SetMainThread(std::thread::id id) { g_mainThread = id; }

void RunOnMainThread(std::function<void()> action) {
    if (MainThread::IsMainThread()) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action failed: ") + e.what());
        }
    } else {
        MainThread::Post(std::move(action));
    }
}

void detail::StartOnPool(std::function<void()> work) {
    g_poolJobs.fetch_add(1);
    Pool().run([work = std::move(work)] {
        // The job posts its continuation before it counts as done, so that no moment
        // shows neither a running job nor a waiting post.
        try {
            work();
        } catch (...) {
        }
        g_poolJobs.fetch_sub(1);
    });
}

bool detail::PoolResultsCancelled() { return g_cancelResults.load(); }

void WaitForThreadPool() { Pool().wait(); }

bool HasPendingWork() { return g_poolJobs.load() > 0 || MainThread::PendingCount() > 0; }

bool SettlePendingWork(double grace) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(grace));
    while (HasPendingWork()) {
        if (clock::now() >= deadline) break;
        if (MainThread::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!HasPendingWork()) return true;
    Log::Warning("Shutdown: pool work did not finish in time; cancelling what waits for it");
    g_cancelResults = true;
    // Each round ends the tasks whose pool job has finished; a task never starts more
    // than a few jobs in a row, so a handful of rounds empties the queue.
    for (int round = 0; round < 64 && HasPendingWork(); ++round) {
        WaitForThreadPool();
        MainThread::Drain();
    }
    WaitForThreadPool();
    return false;
}

void ResetPendingWorkCancellation() { g_cancelResults = false; }

}  // namespace Tessark::Engine
