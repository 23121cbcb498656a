#include "engine/tasks/MainThread.h"

#include <string>

#include <tbb/task_group.h>

#include "engine/Log.h"

namespace Tessark::Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_mainThread = std::this_thread::get_id();

tbb::task_group& Pool() {
    static tbb::task_group group;
    return group;
}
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

void detail::StartOnPool(std::function<void()> work) { Pool().run(std::move(work)); }

void WaitForThreadPool() { Pool().wait(); }

}  // namespace Tessark::Engine
